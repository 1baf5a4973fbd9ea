// The battle in the browser: the web build's battle screen (the `battle` scene of a campaign of
// seed 7 unless --seed, one month in) in Debian's Chromium, headless, with software WebGL
// (SwiftShader) on a phone's 390 x 844 viewport at 3 device pixels a point, the whole battle
// delegated to the computer (AutoButton, then "all days"), so its days play back: moves,
// attacks, effects, banners. Over `seconds` of playback it counts the frames the game drew (a
// clear of the page's framebuffer: the loop draws only when the picture changes), the loop's runs
// (one an animation frame while it is not paused: below the screen's rate it falls behind), the
// WebGL draw calls
// (drawArrays / drawElements) a frame and the page's main-thread time a frame (Chrome's
// TaskDuration; SwiftShader rasterises in the GPU process, outside it). Three runs,
// each in a fresh page; prints each run and min / median / max.
// Usage: node bench/web_battle_bench.js [SITE_DIR] [--seconds N] [--runs N] [--seed N] [--shot FILE]
//   (after scripts/web-build and the release preset's build; docs/web.md)
// The campaign is made by the native program (`tavrosk sim`, TAVROSK_PROGRAM, default the
// release build's) and written into the page's file system before the game starts.
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const net = require('net');
const { spawn, execFileSync } = require('child_process');

const root = path.resolve(__dirname, '..');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [path.join(root, 'tests/web')] }));
const { canvasFor, panelControl } = require(path.join(root, 'tests/web/panel_layout'));

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const at = argv.indexOf(name);
  if (at < 0) return fallback;
  const v = argv[at + 1];
  argv.splice(at, 2);
  return v;
};
const seconds = Number(option('--seconds', '10'));
const runs = Number(option('--runs', '3'));
const shot = option('--shot', '');
const seed = option('--seed', '7');
const site = path.resolve(argv[0] || path.join(root, 'build/web/site'));
const program = process.env.TAVROSK_PROGRAM || path.join(root, 'build/release/app/tavrosk');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The phone's canvas in game units, and where a panel's control lies on it, as the browser test
// places its taps (tests/web/panel_layout.js).
const [W, H] = canvasFor(PHONE.width, PHONE.height);
const control = (panel, name) => panelControl(panel, name, W, H);
// A control's box in CSS pixels (the canvas letterboxes W x H into its element's box).
async function onPage(page, panel, name) {
  const c = control(panel, name);
  const a = await page.evaluate((W, H) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / W, r.height / H);
    return { x: r.left + (r.width - W * s) / 2, y: r.top + (r.height - H * s) / 2, s };
  }, W, H);
  return { x: a.x + c.x * a.s, y: a.y + c.y * a.s, w: c.w * a.s, h: c.h * a.s };
}
async function tapControl(page, panel, name) {
  const b = await onPage(page, panel, name);
  await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
}
// The mean colour of a control's middle half, read from a screenshot.
async function meanColour(page, panel, name) {
  const b = await onPage(page, panel, name);
  const png = await page.screenshot({ clip: { x: b.x + b.w / 4, y: b.y + b.h / 4, width: b.w / 2, height: b.h / 2 },
                                      encoding: 'base64' });
  return page.evaluate(async b64 => {
    const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += d[i + k];
    return sum.map(v => v / (d.length / 4));
  }, png);
}
// The delegation dialog's red "all days" button is showing.
const redButton = ([r, g]) => r > 140 && r - g > 60;

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}
async function startServer(port) {
  const server = spawn('/usr/bin/python3', [path.join(root, 'web/serve.py'), site, '--port', String(port)],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    const t = setTimeout(() => reject(new Error('the server did not start within 10 s')), 10000);
    server.stdout.on('data', d => { if (/served at/.test(String(d))) { clearTimeout(t); resolve(); } });
    server.on('exit', c => { clearTimeout(t); reject(new Error('the server exited with ' + c)); });
  });
  return server;
}

// Runs before the page's own scripts: the game starts on the battle scene of the campaign in
// /bench (written there from `files` before main), and the page counts its animation frames and
// WebGL draw calls.
function pageSetup(files, seed) {
  window.tavroskBench = { frames: 0, ticks: 0, calls: 0, counting: false };
  const bench = window.tavroskBench;
  // The loop's runs: one an animation frame while it is not paused.
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = cb => raf(t => { if (bench.counting) bench.ticks++; cb(t); });
  // A frame drawn is a clear of the page's own framebuffer (the renderer clears the output
  // first; a still layer's picture is cleared in a framebuffer of its own).
  let offscreen = false;
  for (const proto of [WebGLRenderingContext.prototype,
                       self.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
    if (!proto) continue;
    for (const name of ['drawArrays', 'drawElements']) {
      const original = proto[name];
      proto[name] = function () { if (bench.counting) bench.calls++; return original.apply(this, arguments); };
    }
    const bind = proto.bindFramebuffer, clear = proto.clear;
    proto.bindFramebuffer = function (target, fb) { offscreen = !!fb; return bind.apply(this, arguments); };
    proto.clear = function () { if (bench.counting && !offscreen) bench.frames++; return clear.apply(this, arguments); };
  }
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(m) {
      module = m;
      m.arguments = ['--data-dir', '/bench', '--seed', seed, '--scene', 'battle'];
      m.preRun = [].concat(m.preRun || [], () => {
        if (m.FS.analyzePath('/bench').exists) return;  // the worker threads run this too
        m.FS.mkdir('/bench');
        for (const [name, b64] of Object.entries(files)) {
          const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
          m.FS.writeFile('/bench/' + name, bytes);
        }
      });
    },
  });
}

async function oneRun(browser, url, files, n) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const errors = [];
  page.on('pageerror', e => errors.push(e.message + ' ' + e.stack));
  if (process.env.TAVROSK_WEB_CONSOLE) page.on('console', m => console.log('  console: ' + m.text()));
  page.on('console', m => { if (/Aborted|RuntimeError|cannot start/i.test(m.text())) errors.push(m.text()); });
  await page.evaluateOnNewDocument(pageSetup, files, seed);
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  // The battle screen is up once its board has been drawn for a while.
  await page.waitForFunction(() => {
    const l = document.getElementById('loading');
    return l && getComputedStyle(l).display === 'none';
  }, { timeout: 60000 });
  // The scene fights its first days on its own, the playback skipped, until the armies close;
  // then, at the player's phase, the whole battle is handed to the computer (AutoButton, then
  // "all days" in the dialog it opens), and the days play back with every move and attack.
  const end = Date.now() + 90000;
  for (;;) {
    if (errors.length) throw new Error(errors.join('; '));
    if (Date.now() > end) throw new Error('the battle was not delegated within 90 s');
    await tapControl(page, 'PlayingPanel', 'AutoButton');
    await sleep(1000);
    if (redButton(await meanColour(page, 'DelegateDialog', 'AllDaysButton'))) break;
    await sleep(1000);
  }
  await tapControl(page, 'DelegateDialog', 'AllDaysButton');
  await sleep(1500);
  if (redButton(await meanColour(page, 'DelegateDialog', 'AllDaysButton')))
    throw new Error('the delegation dialog did not close');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
  await page.evaluate(() => { tavroskBench.frames = 0; tavroskBench.ticks = 0; tavroskBench.calls = 0; tavroskBench.counting = true; });
  const t0 = Date.now(), busy0 = await busy();
  await sleep(seconds * 1000);
  const got = await page.evaluate(() => { tavroskBench.counting = false; return { ...tavroskBench }; });
  const elapsed = (Date.now() - t0) / 1000, busyMs = (await busy() - busy0) * 1000;
  await cdp.detach();
  if (shot) await page.screenshot({ path: shot.replace(/(\.png)?$/, `-${n}.png`) });
  await context.close();
  if (errors.length) throw new Error(errors.join('; '));
  return { fps: got.frames / elapsed, ticks: got.ticks / elapsed, calls: got.frames ? got.calls / got.frames : 0,
           ms: got.frames ? busyMs / got.frames : 0 };
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no web build in ${site} (scripts/web-build)`);
  if (!fs.existsSync(program)) throw new Error(`no program at ${program} (build the release preset)`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrosk-web-bench-'));
  let server = null, browser = null;
  try {
    execFileSync(program, ['sim', '--data-dir', dir, '--months', '1', '--seed', seed], { stdio: 'ignore' });
    const files = {};
    for (const name of fs.readdirSync(dir))
      if (fs.statSync(path.join(dir, name)).isFile()) files[name] = fs.readFileSync(path.join(dir, name)).toString('base64');
    const port = await freePort();
    server = await startServer(port);
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, protocolTimeout: 120000,
      args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=390,844'] });
    const url = `http://127.0.0.1:${port}/index.html?lang=zh`;
    const results = [];
    for (let n = 1; n <= runs; n++) {
      const r = await oneRun(browser, url, files, n);
      results.push(r);
      console.log(`run ${n}: ${r.fps.toFixed(1)} frames drawn/s (loop ${r.ticks.toFixed(1)}/s), ` +
                  `${r.calls.toFixed(0)} draw calls a frame, ` +
                  `${r.ms.toFixed(1)} ms of the page's main thread a frame`);
    }
    const summary = key => {
      const v = results.map(r => r[key]).sort((a, b) => a - b);
      return `min ${v[0].toFixed(1)}  median ${v[Math.floor(v.length / 2)].toFixed(1)}  max ${v[v.length - 1].toFixed(1)}`;
    };
    console.log(`battle playback in the browser (${seconds} s each, ${runs} runs, 390 x 844 at 3x, software WebGL)`);
    console.log(`  frames drawn/s        ${summary('fps')}`);
    console.log(`  loop runs/s           ${summary('ticks')}`);
    console.log(`  draw calls a frame    ${summary('calls')}`);
    console.log(`  main thread ms/frame  ${summary('ms')}`);
  } finally {
    if (browser) await browser.close();
    if (server) server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
main().catch(e => { console.error('web battle bench: ' + (e && e.message || e)); process.exit(1); });
