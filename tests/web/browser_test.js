// Plays the web build in Debian's Chromium, headless, by taps on a phone's touch screen: for each
// language a new campaign (level 1, the introduction, the first ruler) up to the map screen, then
// a reload and "continue" (the running slot), which must bring back the same map screen. Then, one
// language each: portraits whose first fetch fails, drawn on a still screen, and a save taken out
// as a file, a damaged one refused and the file loaded in another browser (zh); two tabs, the
// site's data cleared while playing, a storage that refuses writes, the back button (hk); the
// manifest and its icons, and a reload with the server gone that plays a month (jp).
// Usage: node browser_test.js SITE_DIR [SHOT_DIR]   (run by scripts/web-test)
// TAVROSK_WEB_FIGURES=1 also times the start panel on a 1.6 Mbit/s, 150 ms network.
'use strict';
const path = require('path');
const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');
const { canvasFor, panelControl } = require('./panel_layout');

const root = path.resolve(__dirname, '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const shots = path.resolve(process.argv[3] || path.join(root, 'build/web/screenshots'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true };
// The phone's canvas in game units, and where a panel's control lies on it (panel_layout.js).
const [W, H] = canvasFor(PHONE.width, PHONE.height);  // the phone's canvas: 1080 x 2337
let passed = 0, failed = 0;

const sleep = ms => new Promise(r => setTimeout(r, ms));

// A text of the game's language file.
function gameText(lang, key) {
  const file = path.join(root, 'assets/Language', `chinese_${lang}.txt`);
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const at = line.indexOf('=');
    if (at > 0 && line.slice(0, at).trim() === key) return line.slice(at + 1).replace(/\r$/, '');
  }
  throw new Error(`no text ${key} in ${file}`);
}

const control = (panel, name) => panelControl(panel, name, W, H);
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
let server = null;
async function startServer(port) {
  server = spawn('/usr/bin/python3', [path.join(root, 'web/serve.py'), site, '--port', String(port)],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    const t = setTimeout(() => reject(new Error('the server did not start within 10 s')), 10000);
    server.stdout.on('data', d => { if (/served at/.test(String(d))) { clearTimeout(t); resolve(); } });
    server.on('exit', c => { clearTimeout(t); reject(new Error('the server exited with ' + c)); });
  });
  return server;
}
async function stopServer() {
  if (!server) return;
  const gone = new Promise(r => server.once('exit', r));
  server.kill();
  await gone;
  server = null;
}

// The canvas's game area in CSS pixels (letterboxed W:H into the element's box, which it fills).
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
// Two grabs show the same picture: same size, each colour channel within one step. A page drawn
// anew (a reload, another browser) places its small pictures on the shared atlas pages in the
// order they arrive, and the filtering of a scaled picture may then round a channel the other way.
const kChannelSteps = 1;
async function samePicture(page, a, b) {
  if (a === b) return true;
  return page.evaluate(async (x, y, steps) => {
    const pixels = async b64 => {
      const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const g = new OffscreenCanvas(bmp.width, bmp.height).getContext('2d');
      g.drawImage(bmp, 0, 0);
      return { w: bmp.width, h: bmp.height, d: g.getImageData(0, 0, bmp.width, bmp.height).data };
    };
    const [p, q] = [await pixels(x), await pixels(y)];
    if (p.w !== q.w || p.h !== q.h) return false;
    for (let i = 0; i < p.d.length; i++) if (Math.abs(p.d[i] - q.d[i]) > steps) return false;
    return true;
  }, a, b, kChannelSteps);
}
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

// `errors` gathers what fails the test at its next check: a page error, a crash, a failed or
// refused request (a missing favicon or picture is one), an error the game writes to the console.
// What a step provokes on purpose it names in `expected` (patterns of console text and URLs).
async function openPage(browser, url, errors, expected = []) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const meant = t => expected.some(re => re.test(t));
  page.on('pageerror', e => errors.push('page error: ' + e.message));
  page.on('console', m => {
    const t = m.text();
    if (process.env.TAVROSK_WEB_CONSOLE) console.log('  console: ' + t);
    if (/Aborted|RuntimeError|exception thrown/i.test(t)) errors.push('console: ' + t);
    // The game's warnings (a picture or a sprite not found, a file that cannot be read) and
    // the page's own complaints; the game's other log lines go to the console as errors too.
    else if (m.type() === 'error' && /not found|cannot|could not|failed|uncaught/i.test(t) &&
             !/^Failed to load resource/.test(t) && !meant(t)) errors.push('console error: ' + t);
  });
  page.on('requestfailed', r => {
    if (!meant(r.url())) errors.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText);
  });
  page.on('response', r => {
    if (r.status() >= 400 && !meant(r.url())) errors.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return page;
}
// The page's own notice (web/pre.js) in front, by its text's key; null when none is.
const notice = page => page.evaluate(() => {
  const box = document.getElementById('notice');
  return box && getComputedStyle(box).display !== 'none'
    ? { key: box.getAttribute('data-key'), text: document.getElementById('notice-text').textContent,
        button: document.getElementById('notice-button').textContent } : null;
});
async function expectNotice(page, lang, key, button, timeout = 10000) {
  let shown = null;
  await waitFor(`the notice ${key}`, async () => (shown = await notice(page)) && shown.key === key, timeout);
  if (shown.text !== gameText(lang, key) || shown.button !== gameText(lang, button))
    throw new Error(`the notice ${key} reads "${shown.text}" / "${shown.button}"`);
}
// Saves the running campaign into slot n through the ruler's portrait on the map screen and
// comes back to the map; the outcome the page's storage gave (true: stored; when not, the slot
// list is left open).
async function saveInto(page, n) {
  await page.evaluate(() => {
    const persist = Module.tavroskPersist;
    window.tavroskSaves = [];
    Module.tavroskPersist = done => persist(done && (ok => { window.tavroskSaves.push(ok); done(ok); }));
  });
  let s = (await whole(page)).png;
  await tapControl(page, 'GamePanel', 'HeadBg');
  s = await settle(page, 'the slot list to save into', { before: s });
  await tapControl(page, 'HistoryDialog', `Slot${n}`);
  await waitFor(`the storage to answer for slot ${n}`,
                async () => (await page.evaluate(() => window.tavroskSaves.length)) > 0, 20000);
  const stored = await page.evaluate(() => window.tavroskSaves[0]);
  if (!stored) return false;  // the slot list stays open (under the page's notice)
  await waitFor(`slot ${n} to show the saved campaign`,
                async () => (await grabControl(page, 'HistoryDialog', `Head${n}`)).spread > 20, 20000);
  await sleep(3000);  // the toast goes
  s = await settle(page, 'the slot list after saving', { still: 1000 });
  await tapControl(page, 'HistoryDialog', 'CloseButton');
  await settle(page, 'the map screen again', { before: s });
  return stored;
}
// From the start panel: "continue", the slot list (waiting for the rows' portraits), then
// slot 1 (the running campaign) to the map screen. Returns the slot list's picture.
async function continueToMap(page, rows = [2]) {
  let s = (await whole(page)).png;
  await tapControl(page, 'StartPanel', 'RestartBtn');
  s = await settle(page, 'the slot list', { before: s });
  for (const n of rows)
    await waitFor(`slot ${n} to show its portrait`,
                  async () => (await grabControl(page, 'HistoryDialog', `Head${n}`)).spread > 20, 20000);
  const list = await settle(page, 'the slot list with its portraits', { still: 1000 });
  await tapControl(page, 'HistoryDialog', 'Slot1');
  await settle(page, 'the map screen', { before: list, timeout: 60000, still: 1500 });
  return list;
}
const showsPortrait = async (page, n) => (await grabControl(page, 'HistoryDialog', `Head${n}`)).spread > 20;
// The start panel: the loading overlay gone and the start button's area drawn.
async function startPanel(page, url, errors, bytes = () => 0, navigate = true, timeout = 60000) {
  const started = Date.now();
  if (navigate) await page.goto(url, { waitUntil: 'load', timeout });
  await waitFor('the start panel', async () => {
    if (errors.length) throw new Error(errors.join('; '));
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    if (!hidden) return false;
    return (await grabControl(page, 'StartPanel', 'StartBtn')).spread > 8;
  }, timeout);
  const shown = { time: Date.now() - started, bytes: bytes() };
  await settle(page, 'the start panel to hold still', { timeout: 20000 });
  return shown;
}

// The share of the main thread's time spent in tasks over `seconds` of a still screen.
async function mainThreadShare(page, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics;
    return { task: m.find(x => x.name === 'TaskDuration').value, at: m.find(x => x.name === 'Timestamp').value };
  };
  const a = await metric();
  await sleep(seconds * 1000);
  const b = await metric();
  await cdp.detach();
  return (b.task - a.task) / (b.at - a.at);
}

// Each portrait's first request fails (as a phone's network does), so each shows only through
// the retry, on a screen nothing else changes. The service worker is bypassed so that every
// request is the page's own.
async function failFirstPortraits(page) {
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  const seen = new Set();
  page.on('request', r => {
    if (/\/heroimgs\//.test(r.url()) && !seen.has(r.url())) { seen.add(r.url()); r.abort('internetdisconnected'); }
    else r.continue();
  });
  return seen;
}

async function twoTabs(context, page, url, lang, errors) {
  // A second tab of the same browser: it says the game is open elsewhere and writes nothing.
  const other = await openPage(context, url, errors);
  await other.goto(url, { waitUntil: 'load', timeout: 30000 });
  await expectNotice(other, lang, 'webOtherTab', 'webTakeOver');
  await other.screenshot({ path: path.join(shots, `web-other-tab-${lang}.png`) });
  // Taken over there: the first tab says so, the second starts from what the first saved.
  await other.tap('#notice-button');
  await waitFor('the second tab\'s start panel', async () => {
    if (errors.length) throw new Error(errors.join('; '));
    const hidden = await other.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    return hidden && (await grabControl(other, 'StartPanel', 'StartBtn')).spread > 8;
  }, 60000);
  await expectNotice(page, lang, 'webOtherTab', 'webTakeOver');
  await continueToMap(other, [2]);
  if (!(await saveInto(other, 3))) throw new Error('the second tab could not save into slot 3');
  // The old tab, left open, must not write its older copy over the store.
  await sleep(3000);
  await other.close();
  // Back to the first tab: a fresh start from the store.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 30000 }), page.tap('#notice-button')]);
  await startPanel(page, url, errors, () => 0, false);
  let s = (await whole(page)).png;
  await tapControl(page, 'StartPanel', 'RestartBtn');
  await settle(page, 'the slot list', { before: s });
  await waitFor('slot 3 (saved in the other tab) to be there', () => showsPortrait(page, 3), 20000);
  await tapControl(page, 'HistoryDialog', 'Slot1');
  await settle(page, 'the map screen', { timeout: 60000, still: 1500 });
}

async function storageTrouble(page, cdp, url, lang, errors, origin) {
  // The site's data cleared with the game open: the store is opened afresh and written whole.
  await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
  if (!(await saveInto(page, 4))) throw new Error('the save after the site data was cleared was not stored');
  if (await notice(page)) throw new Error('a notice after a storage that came back: ' + (await notice(page)).key);
  await sleep(1500);
  await startPanel(page, url, errors);
  let s = (await whole(page)).png;
  await tapControl(page, 'StartPanel', 'RestartBtn');
  await settle(page, 'the slot list', { before: s });
  for (const n of [2, 3, 4])
    await waitFor(`slot ${n} after the site data was cleared`, () => showsPortrait(page, n), 20000);
  await tapControl(page, 'HistoryDialog', 'Slot1');
  await settle(page, 'the map screen', { timeout: 60000, still: 1500 });
  // A storage that refuses every write as a full one does (each write throws QuotaExceededError;
  // Chrome's quota override does not reach writes this small): the player is told, and the save
  // is not said to be done.
  await page.evaluate(() => {
    window.tavroskPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = () => { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
  });
  const stored = await saveInto(page, 5);
  if (stored) throw new Error('a save into a full storage was reported stored');
  await expectNotice(page, lang, 'webStorageLost', 'webStorageOk');
  await page.screenshot({ path: path.join(shots, `web-storage-lost-${lang}.png`) });
  await page.tap('#notice-button');
  const list = await settle(page, 'the slot list under the notice', { still: 1000 });
  // The save that was not kept is not listed either: slot 5 is empty, as the storage has it.
  if (await showsPortrait(page, 5)) throw new Error('slot 5 lists the save the storage refused');
  await tapControl(page, 'HistoryDialog', 'CloseButton');
  await settle(page, 'the map screen again', { before: list });
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.tavroskPut; });
  if (!(await saveInto(page, 5))) throw new Error('the save once the storage had room again was not stored');
}

// A save taken out as a file and brought back: slot 2 downloaded (a Blob behind <a download>),
// a damaged copy refused with the usual message and slot 2 as before, the file put back over
// slot 2 after the question; then in another browser (a context of its own, nothing stored) the
// file imported into slot 3 through the file picker and loaded: the same map screen.
async function saveFiles(browser, context, page, url, lang, errors, map) {
  const folder = fs.mkdtempSync(path.join(require('os').tmpdir(), 'tavrosk-files-'));
  try {
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                    browserContextId: context.id });
    let s = (await whole(page)).png;
    await tapControl(page, 'GamePanel', 'HeadBg');
    const list = await settle(page, 'the slot list', { before: s });
    await page.screenshot({ path: path.join(shots, `web-slot-files-${lang}.png`) });
    const row = (await grabControl(page, 'HistoryDialog', 'Slot2')).png;
    await tapControl(page, 'HistoryDialog', 'Export2');
    let name = null;
    await waitFor('the download of slot 2', async () =>
      (name = fs.readdirSync(folder).find(f => f.endsWith('.tavrosk'))) !== undefined, 15000);
    await cdp.detach();
    if (!/^tavrosk-slot2-\d+-\d\d\.tavrosk$/.test(name)) throw new Error(`the file is named ${name}`);
    const file = path.join(folder, name);
    await waitFor('the download to be whole', async () => fs.readFileSync(file).length > 1000 &&
      !fs.readdirSync(folder).some(f => f.endsWith('.crdownload')), 15000);
    const bytes = fs.readFileSync(file);
    if (!bytes.toString('utf8', 0, 15).startsWith('tavrosk-save 1 ')) throw new Error('the file is no save file');
    const damaged = path.join(folder, 'damaged.tavrosk');
    fs.writeFileSync(damaged, bytes.subarray(0, Math.floor(bytes.length * 0.6)));
    await sleep(1500);  // the export's toast (a second) goes
    await settle(page, 'the slot list after the export', { still: 800 });
    const stored = () => page.evaluate(() => FS.readdir('/persist/tavrosk').filter(f => /^history_/.test(f)).sort().join(' '));
    const files = await stored();
    // The picker gets the file the game asks for on a tap of the slot's import button.
    const pick = async (slot, what) => {
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }),
                                           tapControl(page, 'HistoryDialog', `Import${slot}`)]);
      await chooser.accept([what]);
    };
    const before = (await whole(page)).png;
    const said = [];
    const listen = m => said.push(m.text());
    page.on('console', listen);
    await pick(2, damaged);
    // The usual message, as a toast over the list (for a second), and why, on the console.
    await waitFor('the refusal', async () => (await whole(page)).png !== before, 10000);
    await page.screenshot({ path: path.join(shots, `web-import-refused-${lang}.png`) });
    await waitFor('the reason on the console', async () => said.some(t => /picked file is no save/.test(t)), 10000);
    page.off('console', listen);
    await sleep(1500);
    await settle(page, 'the slot list after the refusal', { still: 800 });
    if (!(await samePicture(page, (await grabControl(page, 'HistoryDialog', 'Slot2')).png, row))) throw new Error('slot 2 changed after a damaged file');
    if ((await stored()) !== files) throw new Error(`the data folder changed after a damaged file: ${await stored()}`);
    if (await page.evaluate(() => !!document.querySelector('input[type=file]'))) throw new Error('the picker was left on the page');
    // The good file over slot 2: asked first, then stored.
    s = (await whole(page)).png;
    await pick(2, file);
    await settle(page, 'the question before slot 2 is replaced', { before: s });
    await page.evaluate(() => {
      const persist = Module.tavroskPersist;
      window.tavroskSaves = [];
      Module.tavroskPersist = done => persist(done && (ok => { window.tavroskSaves.push(ok); done(ok); }));
    });
    await tapControl(page, 'CheckingDialog', 'OKButton');
    await waitFor('the import into slot 2 to be stored', async () =>
      (await page.evaluate(() => window.tavroskSaves.length)) > 0, 20000);
    if (!(await page.evaluate(() => window.tavroskSaves[0]))) throw new Error('the import into slot 2 was not stored');
    await sleep(1500);
    await settle(page, 'the slot list after the import', { still: 800 });
    if (!(await samePicture(page, (await grabControl(page, 'HistoryDialog', 'Slot2')).png, row))) throw new Error('slot 2 differs after its own file came back');
    await tapControl(page, 'HistoryDialog', 'CloseButton');
    await settle(page, 'the map screen again', { before: list });

    // Another browser: nothing stored; the file goes into slot 3 from the start panel's list.
    const elsewhere = await browser.createBrowserContext();
    try {
      const other = await openPage(elsewhere, url, errors);
      await startPanel(other, url, errors);
      s = (await whole(other)).png;
      await tapControl(other, 'StartPanel', 'RestartBtn');
      s = await settle(other, 'the empty slot list', { before: s });
      const [chooser] = await Promise.all([other.waitForFileChooser({ timeout: 10000 }),
                                           tapControl(other, 'HistoryDialog', 'Import3')]);
      await chooser.accept([file]);
      await waitFor('slot 3 to show the imported campaign', () => showsPortrait(other, 3), 20000);
      await sleep(1500);
      s = await settle(other, 'the slot list with slot 3', { still: 800 });
      await other.screenshot({ path: path.join(shots, `web-imported-${lang}.png`) });
      await tapControl(other, 'HistoryDialog', 'Slot3');
      s = await settle(other, 'the question before loading', { before: s });
      await tapControl(other, 'CheckingDialog', 'OKButton');
      await settle(other, 'the imported campaign\'s map screen', { before: s, timeout: 60000, still: 1500 });
      if (errors.length) throw new Error(errors.join('; '));
      if (!(await samePicture(other, (await grabControl(other, 'GamePanel', 'TopBar')).png, map.top)) ||
          !(await samePicture(other, (await grabControl(other, 'GamePanel', 'CityPanel')).png, map.city))) {
        await other.screenshot({ path: path.join(shots, `web-imported-map-${lang}.png`) });
        throw new Error(`the imported campaign's map differs (see web-imported-map-${lang}.png)`);
      }
    } finally {
      await elsewhere.close();
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function backButton(page) {
  // Back closes the dialog in front; on the map it asks before leaving, and Back closes that.
  const map = (await whole(page)).png;
  const top = (await grabControl(page, 'GamePanel', 'TopBar')).png;
  await tapControl(page, 'GamePanel', 'HeadBg');
  const dialog = await settle(page, 'the slot list', { before: map });
  const href = page.url();
  await page.evaluate(() => history.back());
  await settle(page, 'the slot list to close on Back', { before: dialog });
  if ((await grabControl(page, 'GamePanel', 'TopBar')).png !== top) throw new Error('Back did not bring the map back');
  const again = (await whole(page)).png;
  await page.evaluate(() => history.back());
  const asking = await settle(page, 'the question before leaving', { before: again });
  await page.screenshot({ path: path.join(shots, 'web-back-asks.png') });
  await page.evaluate(() => history.back());
  await settle(page, 'the question to close on Back', { before: asking });
  if (page.url() !== href) throw new Error(`Back left the game for ${page.url()}`);
  if ((await grabControl(page, 'GamePanel', 'TopBar')).png !== top) throw new Error('the map is not back after the question');
}

async function manifestServed(page) {
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const r = await fetch(new URL(icon.src, link.href));
      const bytes = new Uint8Array(await r.arrayBuffer());
      const bmp = r.ok ? await createImageBitmap(new Blob([bytes])) : null;
      icons.push({ src: icon.src, sizes: icon.sizes, ok: r.ok, type: r.headers.get('content-type'),
                   size: bmp ? `${bmp.width}x${bmp.height}` : '' });
    }
    const favicons = [];
    for (const l of document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]'))
      favicons.push({ href: l.href, ok: (await fetch(l.href)).ok });
    return { manifest, icons, favicons };
  });
  const m = found.manifest;
  if (!m.name || !/^(fullscreen|standalone)$/.test(m.display) || !/^portrait/.test(m.orientation))
    throw new Error('the manifest lacks its name, an app display or portrait: ' + JSON.stringify(m));
  if (!found.icons.some(i => i.size === '512x512') || !found.icons.some(i => i.size === '192x192'))
    throw new Error('no 192 and 512 pixel icons: ' + JSON.stringify(found.icons));
  for (const i of found.icons)
    if (!i.ok || i.type !== 'image/png' || i.size !== i.sizes) throw new Error('icon not served as declared: ' + JSON.stringify(i));
  if (!found.favicons.length || found.favicons.some(f => !f.ok)) throw new Error('favicon: ' + JSON.stringify(found.favicons));
}

// The game with no server: the service worker's copy starts it, and a month is played.
async function offline(page, url, port, errors) {
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise(r => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    return reg.active.state;
  });
  await sleep(2000);  // the portraits fetched before the worker ran are kept too
  await stopServer();
  await startPanel(page, url, errors);
  await continueToMap(page, [2]);
  const top = (await grabControl(page, 'GamePanel', 'TopBar')).png;
  const idle = await mainThreadShare(page, 5);
  console.log(`  main thread busy ${(100 * idle).toFixed(2)} % of 5 s on the idle map screen`);
  let s = (await whole(page)).png;
  await tapControl(page, 'GamePanel', 'FinishButton');
  s = await settle(page, 'the question before the month ends', { before: s });
  await tapControl(page, 'CheckingDialog', 'OKButton');
  // The month runs behind its loading dialog; its messages are tapped away until the top bar
  // shows the next month.
  const end = Date.now() + 180000;
  for (;;) {
    if (errors.length) throw new Error(errors.join('; '));
    s = await settle(page, 'the month to go on', { timeout: 60000, still: 1500 });
    if ((await grabControl(page, 'GamePanel', 'TopBar')).png !== top) break;
    if (Date.now() > end) throw new Error('the month did not end within 3 minutes offline');
    const f = control('ActionDetialDialog', 'Frame');
    await tap(page, f.x + f.w / 2, f.y + f.h / 2);
  }
  await settle(page, 'the next month', { still: 2000 });
  await page.screenshot({ path: path.join(shots, 'web-offline-month.png') });
  await startServer(port);
}

// The start panel on a slow phone network, first visit and the visit after.
async function slowNetwork(browser, url) {
  const context = await browser.createBrowserContext();
  const errors = [];
  const page = await openPage(context, url, errors);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  const cold = await startPanel(page, url, errors, () => 0, true, 300000);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(3000);
  const warm = await startPanel(page, url, errors, () => 0, true, 300000);
  console.log(`  1.6 Mbit/s, 150 ms: start panel after ${(cold.time / 1000).toFixed(1)} s (cold), ` +
              `${(warm.time / 1000).toFixed(1)} s (warm)`);
  await context.close();
}

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const port = await freePort();
  await startServer(port);
  const origin = `http://127.0.0.1:${port}`;
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, protocolTimeout: 120000,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=390,844'] });
  try {
    for (const lang of ['zh', 'hk', 'jp']) {
      const url = `${origin}/?lang=${lang}`;
      const errors = [];
      // What a step brings about on purpose: portraits refused once (zh), the storage's
      // complaints while it is cleared or full (hk), the server gone (jp).
      const expected = { zh: [/\/heroimgs\//, /no save/], hk: [/could not store the campaign/],
                         jp: [/\/heroimgs\//, /could not fetch/] }[lang];
      // Each language in its own browser context: its own IndexedDB, so a fresh start.
      const context = await browser.createBrowserContext();
      const page = await openPage(context, url, errors, expected);
      const refused = lang === 'zh' ? await failFirstPortraits(page) : null;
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
      await check(`${lang}: new campaign to the map screen` +
                  (refused ? ' (each portrait\'s first fetch failing, drawn by the retry on a still screen)' : ''), async () => {
        let s = (await whole(page)).png;
        await tapControl(page, 'StartPanel', 'StartBtn');        // new campaign
        s = await settle(page, 'the level dialog', { before: s });
        await tapControl(page, 'LvSelectDialog', 'Lv1Btn');
        s = await settle(page, 'the introduction', { before: s, timeout: 60000, still: 1500 });
        for (let p = 1; p <= 2; p++) {                            // two typed pages, each continued
          await tapControl(page, 'IntroducePanel', 'ContinueBtn');
          s = await settle(page, `introduction page ${p} to be continued`, { before: s, timeout: 60000, still: 1500 });
        }
        // The ruler choice: the first ruler's portrait, once it has been fetched (with no
        // input: the screen stands still until the picture is there).
        await waitFor('the ruler portrait', async () => (await grab(page, 66, H - 380, 148, 190)).spread > 20, 30000);
        if (refused && !refused.size) throw new Error('no portrait request was refused');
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
        if (lang === 'zh') {
          await sleep(2000);
          const share = await mainThreadShare(page, 5);
          console.log(`  ${lang}: main thread busy ${(100 * share).toFixed(2)} % of 5 s on the idle map screen`);
          if (share > 0.03) throw new Error(`the idle map keeps the main thread ${(100 * share).toFixed(1)} % busy`);
        }
        // Saved into slot 2 as well (the ruler's portrait opens the slot list), so the reloaded
        // page must show a slot this campaign wrote, not only a fresh store's empty rows.
        if (!(await saveInto(page, 2))) throw new Error('the save into slot 2 was not stored');
        await tapControl(page, 'GamePanel', 'HeadBg');
        s = await settle(page, 'the slot list', { before: (await whole(page)).png });
        slots = (await grabControl(page, 'HistoryDialog', 'Slot2')).png;
        await tapControl(page, 'HistoryDialog', 'CloseButton');
        s = await settle(page, 'the map screen again', { before: s });
        if ((await grabControl(page, 'GamePanel', 'TopBar')).png !== map.top) throw new Error('the map screen changed after saving');
      });
      await check(`${lang}: reload and continue bring back the campaign`, async () => {
        if (!map || !slots) throw new Error('no saved campaign to come back to');
        await sleep(1500);  // the running campaign is written back within a second
        const warm = await startPanel(page, url, errors);
        console.log(`  ${lang}: start panel after ${(warm.time / 1000).toFixed(1)} s on the reload`);
        const stored = await page.evaluate(() => {
          try { return FS.readdir('/persist/tavrosk').filter(f => f !== '.' && f !== '..'); } catch (e) { return []; }
        });
        if (!stored.length) throw new Error('nothing in the stored data folder after the reload');
        let s = (await whole(page)).png;
        await tapControl(page, 'StartPanel', 'RestartBtn');      // continue
        s = await settle(page, 'the slot list', { before: s });
        // The slot's portrait is fetched when first drawn, so the row is compared once it shows.
        await waitFor('slot 2 to show its portrait after the reload', () => showsPortrait(page, 2), 20000);
        await settle(page, 'the slot list with its portraits', { still: 1000 });
        await page.screenshot({ path: path.join(shots, `web-slots-${lang}.png`) });
        if (!(await samePicture(page, (await grabControl(page, 'HistoryDialog', 'Slot2')).png, slots)))
          throw new Error(`slot 2 differs after the reload (stored: ${stored.join(' ')}; see web-slots-${lang}.png)`);
        await tapControl(page, 'HistoryDialog', 'Slot1');        // the running campaign
        await settle(page, 'the map screen', { before: s, timeout: 60000, still: 1500 });
        if (errors.length) throw new Error(errors.join('; '));
        await page.screenshot({ path: path.join(shots, `web-continued-${lang}.png`) });
        if (!(await samePicture(page, (await grabControl(page, 'GamePanel', 'TopBar')).png, map.top)) ||
            !(await samePicture(page, (await grabControl(page, 'GamePanel', 'CityPanel')).png, map.city)))
          throw new Error(`the map screen differs after the reload (see web-continued-${lang}.png)`);
      });
      if (lang === 'zh') {
        await check('zh: slot 2 downloaded as a file, a damaged copy refused, the file loaded in another browser',
                    () => saveFiles(browser, context, page, url, lang, errors, map));
      }
      if (lang === 'hk') {
        await check('hk: two tabs: the second says the game is open elsewhere; a save in one survives the other',
                    () => twoTabs(context, page, url, lang, errors));
        await check('hk: site data cleared while playing, then a storage with no room: the player is told, nothing saved is lost',
                    () => storageTrouble(page, cdp, url, lang, errors, origin));
        await check('hk: the back button closes the dialog in front, and asks before leaving the map',
                    () => backButton(page));
      }
      if (lang === 'jp') {
        await check('jp: the manifest, its icons and the favicon are served', () => manifestServed(page));
        await check('jp: with the server gone, a reload reaches the map and plays a month',
                    () => offline(page, url, port, errors));
        await check('jp: a phone held sideways is asked to turn', async () => {
          await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
          await sleep(500);
          const hint = await page.evaluate(() => {
            const e = document.getElementById('turn');
            return getComputedStyle(e).display !== 'none' ? e.textContent : '';
          });
          await page.screenshot({ path: path.join(shots, 'web-landscape-jp.png') });
          await page.setViewport(PHONE);
          if (hint !== gameText(lang, 'webTurnPhone')) throw new Error(`the hint reads "${hint}"`);
        });
      }
      if (errors.length) { failed++; console.log(`FAIL ${lang}: ${errors.join('; ')}`); }
      await context.close();
    }
    if (process.env.TAVROSK_WEB_FIGURES) await slowNetwork(browser, `${origin}/?lang=zh`);
    await check('a 390 x 844 phone: the canvas fills the screen, no bars above or below', async () => {
      const errors = [];
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
      page.on('pageerror', e => errors.push('page error: ' + e.message));
      await page.goto(`http://127.0.0.1:${port}/?lang=zh`, { waitUntil: 'load', timeout: 30000 });
      await waitFor('the start panel', async () => {
        if (errors.length) throw new Error(errors.join('; '));
        return page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
      }, 60000);
      await sleep(1500);
      const box = await page.evaluate(() => {
        const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, w: c.width, h: c.height };
      });
      await page.screenshot({ path: path.join(shots, 'web-phone-390x844.png') });
      if (Math.abs(box.top) > 1 || Math.abs(box.bottom - 844) > 1 || Math.abs(box.left) > 1 || Math.abs(box.right - 390) > 1)
        throw new Error(`the canvas covers ${JSON.stringify(box)}, not the whole 390 x 844 page`);
      // The game's own letterbox would be black strips inside the canvas: the top and bottom
      // 16 points must show the start panel's frame.
      for (const [what, y] of [['top', 0], ['bottom', 844 - 16]]) {
        const png = await page.screenshot({ clip: { x: 0, y, width: 390, height: 16 }, encoding: 'base64' });
        const mean = await page.evaluate(async b64 => {
          const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
          const c = new OffscreenCanvas(bmp.width, bmp.height), g = c.getContext('2d');
          g.drawImage(bmp, 0, 0);
          const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
          let sum = 0;
          for (let i = 0; i < d.length; i += 4) sum += (d[i] + d[i + 1] + d[i + 2]) / 3;
          return sum / (d.length / 4);
        }, png);
        if (mean < 24) throw new Error(`a black bar at the ${what} (brightness ${mean.toFixed(1)}; see web-phone-390x844.png)`);
      }
      await context.close();
    });
  } catch (e) {
    failed++;
    console.log('FAIL ' + (e && e.message || e));
  } finally {
    await browser.close().catch(() => {});
    await stopServer();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
