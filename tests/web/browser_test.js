// Plays the web build in Debian's Chromium, headless, by taps on the canvas: for each language a
// new campaign (level 1, the introduction, the first ruler) up to the map screen, then a reload
// and "continue" (the running slot), which must bring back the same map screen.
// Usage: node browser_test.js SITE_DIR [SHOT_DIR]   (run by scripts/web-test)
'use strict';
const path = require('path');
const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const shots = path.resolve(process.argv[3] || path.join(root, 'build/web/screenshots'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const W = 1080, H = 1920;  // the game's canvas units
let passed = 0, failed = 0;

const sleep = ms => new Promise(r => setTimeout(r, ms));

// Where a control of a panel lies, in game units, worked out from the panel's layout file as the
// engine places it (anchors in the parent's box, pivot, position and size, or offsets).
const anchorPresets = {
  stretch: [0, 0, 1, 1], center: [0.5, 0.5, 0.5, 0.5], top: [0.5, 0, 0.5, 0], bottom: [0.5, 1, 0.5, 1],
  left: [0, 0.5, 0, 0.5], right: [1, 0.5, 1, 0.5], topLeft: [0, 0, 0, 0], topRight: [1, 0, 1, 0],
  bottomLeft: [0, 1, 0, 1], bottomRight: [1, 1, 1, 1], topStretch: [0, 0, 1, 0],
  middleStretch: [0, 0.5, 1, 0.5], bottomStretch: [0, 1, 1, 1], leftStretch: [0, 0, 0, 1],
  centerStretch: [0.5, 0, 0.5, 1], rightStretch: [1, 0, 1, 1],
};
function control(panel, name) {
  const layout = JSON.parse(fs.readFileSync(path.join(root, 'assets/Panels', panel + '.json'), 'utf8'));
  const vec = (v, d) => (typeof v === 'number' ? [v, v] : Array.isArray(v) ? v : d);
  function find(node, box) {
    const r = node.rect || {};
    const a = typeof r.anchors === 'string' ? anchorPresets[r.anchors]
            : Array.isArray(r.anchors) ? r.anchors : [0.5, 0.5, 0.5, 0.5];
    const pivot = vec(r.pivot, [0.5, 0.5]), size = vec(r.size, [100, 100]), pos = vec(r.position, [0, 0]);
    let lo = [0, 1].map(i => pos[i] - size[i] * pivot[i]);
    let hi = [0, 1].map(i => pos[i] + size[i] * (1 - pivot[i]));
    if (r.offsetMin) lo = vec(r.offsetMin, lo);
    if (r.offsetMax) hi = vec(r.offsetMax, hi);
    const x0 = box.x + box.w * a[0] + lo[0], y0 = box.y + box.h * a[1] + lo[1];
    const x1 = box.x + box.w * a[2] + hi[0], y1 = box.y + box.h * a[3] + hi[1];
    const here = { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
    if (node.name === name) return here;
    for (const child of node.children || []) { const found = find(child, here); if (found) return found; }
    return null;
  }
  const found = find(layout.root, { x: 0, y: 0, w: W, h: H });
  if (!found) throw new Error(`no control ${name} in ${panel}`);
  return found;
}
// A tap on the middle of a panel's control.
async function tapControl(page, panel, name) {
  const c = control(panel, name);
  await tap(page, c.x + c.w / 2, c.y + c.h / 2);
}
const grabControl = (page, panel, name) => {
  const c = control(panel, name);
  return grab(page, c.x, c.y, c.w, c.h);
};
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

// The canvas's game area in CSS pixels (letterboxed 9:16 into the element's box).
async function area(page) {
  return page.evaluate((W, H) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / W, r.height / H);
    return { x: r.left + (r.width - W * s) / 2, y: r.top + (r.height - H * s) / 2, s };
  }, W, H);
}
async function tap(page, ux, uy) {
  const a = await area(page);
  await page.touchscreen.tap(a.x + ux * a.s, a.y + uy * a.s);
}
// A region of the screen (game units) as a PNG, and its mean and spread of brightness.
async function grab(page, ux, uy, uw, uh) {
  const a = await area(page);
  const png = await page.screenshot({ clip: { x: a.x + ux * a.s, y: a.y + uy * a.s,
                                              width: uw * a.s, height: uh * a.s }, encoding: 'base64' });
  const stats = await page.evaluate(async b64 => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
    let n = 0, sum = 0, sq = 0;
    for (let i = 0; i < d.length; i += 4) { const v = (d[i] + d[i + 1] + d[i + 2]) / 3; n++; sum += v; sq += v * v; }
    const mean = sum / n;
    return { mean, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)) };
  }, png);
  return { png, ...stats };
}
const whole = page => grab(page, 0, 0, W, H);

// Waits until the screen differs from `before` (if given) and then holds still for a while.
async function settle(page, what, { before = null, timeout = 30000, still = 600 } = {}) {
  const end = Date.now() + timeout;
  let last = null, since = 0;
  while (Date.now() < end) {
    const now = (await whole(page)).png;
    if (before === null || now !== before) {
      if (now === last) { if (Date.now() - since >= still) return now; }
      else { last = now; since = Date.now(); }
    }
    await sleep(150);
  }
  throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
}
async function waitFor(what, cond, timeout) {
  const end = Date.now() + timeout;
  while (Date.now() < end) { if (await cond()) return; await sleep(200); }
  throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
}

async function check(name, fn) {
  try { await fn(); passed++; console.log('PASS ' + name); }
  catch (e) { failed++; console.log('FAIL ' + name + ': ' + (e && e.message || e)); }
}

async function openPage(browser, url, errors) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  page.on('pageerror', e => errors.push('page error: ' + e.message));
  page.on('console', m => {
    const t = m.text();
    if (process.env.TAVROSK_WEB_CONSOLE) console.log('  console: ' + t);
    if (/Aborted|RuntimeError|exception thrown/i.test(t)) errors.push('console: ' + t);
  });
  page.on('requestfailed', r => errors.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText));
  return page;
}
// The start panel: the loading overlay gone and the start button's area drawn.
async function startPanel(page, url, errors, bytes = () => 0) {
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load', timeout: 30000 });
  await waitFor('the start panel', async () => {
    if (errors.length) throw new Error(errors.join('; '));
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    if (!hidden) return false;
    return (await grabControl(page, 'StartPanel', 'StartBtn')).spread > 8;
  }, 60000);
  const shown = { time: Date.now() - started, bytes: bytes() };
  await settle(page, 'the start panel to hold still', { timeout: 20000 });
  return shown;
}

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const port = await freePort();
  const server = await startServer(port);
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, protocolTimeout: 60000,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=540,960'] });
  try {
    for (const lang of ['zh', 'hk', 'jp']) {
      const url = `http://127.0.0.1:${port}/?lang=${lang}`;
      const errors = [];
      // Each language in its own browser context: its own IndexedDB, so a fresh start.
      const context = await browser.createBrowserContext();
      const page = await openPage(context, url, errors);
      // Bytes over the wire (compressed): everything until the start panel shows, and the
      // portraits, which are fetched one by one when first drawn.
      let bytes = 0, portraitBytes = 0, portraits = 0;
      const urls = new Map();
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      cdp.on('Network.requestWillBeSent', e => urls.set(e.requestId, e.request.url));
      cdp.on('Network.loadingFinished', e => {
        bytes += e.encodedDataLength;
        if (/\/heroimgs\//.test(urls.get(e.requestId) || '')) { portraits++; portraitBytes += e.encodedDataLength; }
      });
      await check(`${lang}: start panel`, async () => {
        const ms = await startPanel(page, url, errors, () => bytes);
        console.log(`  ${lang}: start panel after ${(ms.time / 1000).toFixed(1)} s, ` +
                    `${(ms.bytes / 1e6).toFixed(2)} MB transferred before it`);
        if (ms.bytes > 10e6) throw new Error(`${(ms.bytes / 1e6).toFixed(2)} MB before the start panel, more than 10 MB`);
        await page.screenshot({ path: path.join(shots, `web-start-${lang}.png`) });
      });
      let map = null, slots = null;
      await check(`${lang}: new campaign to the map screen`, async () => {
        let s = (await whole(page)).png;
        await tapControl(page, 'StartPanel', 'StartBtn');        // new campaign
        s = await settle(page, 'the level dialog', { before: s });
        await tapControl(page, 'LvSelectDialog', 'Lv1Btn');
        s = await settle(page, 'the introduction', { before: s, timeout: 60000, still: 1500 });
        for (let p = 1; p <= 2; p++) {                            // two typed pages, each continued
          await tapControl(page, 'IntroducePanel', 'ContinueBtn');
          s = await settle(page, `introduction page ${p} to be continued`, { before: s, timeout: 60000, still: 1500 });
        }
        // The ruler choice: the first ruler's portrait, once it has been fetched.
        await waitFor('the ruler portrait', async () => (await grab(page, 66, 1540, 148, 190)).spread > 20, 30000);
        await page.screenshot({ path: path.join(shots, `web-ruler-${lang}.png`) });
        s = (await whole(page)).png;
        await tapControl(page, 'SelectKingPanel', 'StartBtn');   // start with this ruler
        s = await settle(page, 'the map screen', { before: s, timeout: 60000, still: 1500 });
        if (errors.length) throw new Error(errors.join('; '));
        map = { top: (await grabControl(page, 'GamePanel', 'TopBar')).png,
                city: (await grabControl(page, 'GamePanel', 'CityPanel')).png };
        await page.screenshot({ path: path.join(shots, `web-map-${lang}.png`) });
        const memory = await page.evaluate(() => (typeof HEAP8 === 'object' ? HEAP8.buffer.byteLength : 0));
        console.log(`  ${lang}: ${portraits} portraits fetched up to the map screen, ` +
                    `${(portraitBytes / 1e3).toFixed(0)} KB; program memory ${(memory / 2 ** 20).toFixed(0)} MB`);
        if (portraits === 0) throw new Error('no portrait was fetched');
        // Saved into slot 2 as well (the ruler's portrait opens the slot list), so the reloaded
        // page must show a slot this campaign wrote, not only a fresh store's empty rows.
        await tapControl(page, 'GamePanel', 'HeadBg');
        s = await settle(page, 'the slot list to save into', { before: s });
        await tapControl(page, 'HistoryDialog', 'Slot2');
        await waitFor('slot 2 to show the saved campaign',
                      async () => (await grabControl(page, 'HistoryDialog', 'Head2')).spread > 20, 20000);
        await sleep(3000);                                        // the saved toast goes
        await settle(page, 'the slot list after saving', { still: 1000 });
        slots = (await grabControl(page, 'HistoryDialog', 'Slot2')).png;
        s = (await whole(page)).png;
        await tapControl(page, 'HistoryDialog', 'CloseButton');
        s = await settle(page, 'the map screen again', { before: s });
        if ((await grabControl(page, 'GamePanel', 'TopBar')).png !== map.top) throw new Error('the map screen changed after saving');
      });
      await check(`${lang}: reload and continue bring back the campaign`, async () => {
        if (!map || !slots) throw new Error('no saved campaign to come back to');
        await sleep(2500);  // the storage is written back every second
        await startPanel(page, url, errors);
        const stored = await page.evaluate(() => {
          try { return FS.readdir('/persist/tavrosk').filter(f => f !== '.' && f !== '..'); } catch (e) { return []; }
        });
        if (!stored.length) throw new Error('nothing in the stored data folder after the reload');
        let s = (await whole(page)).png;
        await tapControl(page, 'StartPanel', 'RestartBtn');      // continue
        s = await settle(page, 'the slot list', { before: s });
        // The slot's portrait is fetched when first drawn, so the row is compared once it shows.
        await waitFor('slot 2 to show its portrait after the reload',
                      async () => (await grabControl(page, 'HistoryDialog', 'Head2')).spread > 20, 20000);
        await settle(page, 'the slot list with its portraits', { still: 1000 });
        await page.screenshot({ path: path.join(shots, `web-slots-${lang}.png`) });
        if ((await grabControl(page, 'HistoryDialog', 'Slot2')).png !== slots)
          throw new Error(`slot 2 differs after the reload (stored: ${stored.join(' ')}; see web-slots-${lang}.png)`);
        await tapControl(page, 'HistoryDialog', 'Slot1');        // the running campaign
        await settle(page, 'the map screen', { before: s, timeout: 60000, still: 1500 });
        if (errors.length) throw new Error(errors.join('; '));
        await page.screenshot({ path: path.join(shots, `web-continued-${lang}.png`) });
        if ((await grabControl(page, 'GamePanel', 'TopBar')).png !== map.top ||
            (await grabControl(page, 'GamePanel', 'CityPanel')).png !== map.city)
          throw new Error(`the map screen differs after the reload (see web-continued-${lang}.png)`);
      });
      await context.close();
    }
  } catch (e) {
    failed++;
    console.log('FAIL ' + (e && e.message || e));
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
