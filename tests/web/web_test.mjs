// The web page's test: the site served by a plain static server and driven
// in headless Chromium through puppeteer-core, each run compared with the
// native program's run in tmux from the same keys (raiz_web_native).
//
// Usage: node web_test.mjs SITE NATIVE_HELPER FIXTURES WORK
// Chromium is RAIZ_CHROMIUM, else /usr/bin/chromium, else chromium on PATH.
// WORK receives the cases, what each side left, and report.png.
// Prints one line a check and "N passed, N failed"; exits 1 on a failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { serve } from './server.mjs';

const [siteArg, nativeHelper, fixtures, workArg] = process.argv.slice(2);
const site = path.resolve(siteArg);
const work = path.resolve(workArg);
// puppeteer-core is installed beside the site's build, from the lock file.
const require = createRequire(path.join(work, '..', 'npm', 'package.json'));
const puppeteer = require('puppeteer-core');

let passed = 0, failed = 0;
let label = ''; // the browser, where it is not Chromium
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${label}${name}${!ok && detail ? '\n' + detail : ''}`);
}

function chromium() {
  if (process.env.RAIZ_CHROMIUM) return process.env.RAIZ_CHROMIUM;
  if (fs.existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (dir && fs.existsSync(p)) return p;
  }
  throw new Error('no chromium: install it (Debian: chromium) or set RAIZ_CHROMIUM');
}

function firefox() {
  if (process.env.RAIZ_FIREFOX) return process.env.RAIZ_FIREFOX;
  for (const dir of ['/usr/bin', ...(process.env.PATH || '').split(':')])
    for (const name of ['firefox-esr', 'firefox'])
      if (dir && fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no firefox: install it (Debian: firefox-esr) or set RAIZ_FIREFOX');
}

// A fresh browser: a profile of its own, none of its network services.
async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args,
                            userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'raiz-web-')) });
}

// --- the cases ---
const cases = [];
function addCase(name, how, keys, before, args) {
  const dir = path.join(work, 'cases', `${name}.${how}`);
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f));
  fs.writeFileSync(path.join(dir, 'keys'), keys);
  fs.writeFileSync(path.join(dir, 'how'), how + '\n');
  if (before) fs.writeFileSync(path.join(dir, 'ULTIMA.DAT.before'), before);
  if (args) fs.writeFileSync(path.join(dir, 'args'), args.map(a => a + '\n').join(''));
  const c = { name: `${name} (${how})`, dir, how, keys, before, args };
  cases.push(c);
  return c;
}

const session = Buffer.from('2\n1\n1/3+2/3i\n2.5\n');
const sessionCase = addCase('readme-session', 'typed', session);
// The whole runs whose meaning a page keeps: those the runner sets nothing
// up for (closed streams, full devices, FIFOs, limits have no page), of the
// dialogue or of --todas, the page's two entries.
const has = (n, f) => fs.existsSync(path.join(fixtures, n, f));
const argsOf = n => has(n, 'args') ? fs.readFileSync(path.join(fixtures, n, 'args'), 'utf8').split('\n').filter(w => w) : [];
const fixtureNames = fs.readdirSync(fixtures).filter(n => has(n, 'stdin') && !has(n, 'setup') &&
  ['', '--todas'].includes(argsOf(n).join(' '))).sort();
for (const name of fixtureNames) {
  const dir = path.join(fixtures, name);
  const stdin = fs.readFileSync(path.join(dir, 'stdin'));
  const beforeFile = path.join(dir, 'ULTIMA.DAT.before');
  const before = fs.existsSync(beforeFile) ? fs.readFileSync(beforeFile) : null;
  const args = argsOf(name);
  addCase(name, 'typed', stdin, before, args);
  if (stdin.length) addCase(name, 'pasted', stdin, before, args);
}
addCase('backspace-edits-the-line', 'typed', Buffer.from('2\n1x\x7f\n-3\n22\x7f\n'));
addCase('backspace-over-an-accent', 'typed', Buffer.from('1\n1\n2ç\x7f5\n'));
addCase('ctrl-d-ends-the-input', 'typed', Buffer.from('\x04'));
addCase('ctrl-d-sends-the-line', 'typed', Buffer.from('2\n1\n-3\n2\x04'));
// Degree 32767: (z - (1+i))(z^32766 + ... + 1), every coefficient in the search.
const big = ['32767', '1', ...Array(32766).fill('-i'), '-1-i'].join('\n') + '\n';
const bigCase = addCase('degree-32767', 'pasted', Buffer.from(big));

// RAIZ_WEB_CASES, a regular expression, keeps only the cases it finds.
if (process.env.RAIZ_WEB_CASES) {
  const only = new RegExp(process.env.RAIZ_WEB_CASES);
  cases.splice(0, cases.length, ...cases.filter(c => c === sessionCase || only.test(c.name)));
}

// --- the native side ---
const tNative = performance.now();
execFileSync(nativeHelper, cases.map(c => c.dir), { stdio: 'inherit' });
console.log(`native runs: ${cases.length} in ${((performance.now() - tNative) / 1000).toFixed(1)} s`);

// --- the page's side ---
const { server, base, requests } = await serve(site);

const screenOf = () => {
  const b = raizTerminal.buffer.active, rows = [];
  for (let i = b.viewportY; i < b.viewportY + raizTerminal.rows; i++) rows.push(b.getLine(i).translateToString(true));
  return rows.join('\n') + '\n';
};
const maskTime = text => text.replace(/Tempo gasto: [^\n\r]*/g, 'Tempo gasto: ');

async function waitFor(page, fn, arg, timeout = 60000) {
  await page.waitForFunction(fn, { timeout, polling: 5 }, arg);
}
// Until the program waits for a line again after reading what was sent, or
// has ended.
async function settle(page, readsBefore) {
  await waitFor(page, before => raizState.exit !== null ||
    (raizState.reads > before && raizState.waiting()), readsBefore, 600000);
}
async function ended(page) { return page.evaluate(() => raizState.exit !== null); }
async function reads(page) { return page.evaluate(() => raizState.reads); }

// Keys as a person types them: a line feed is Enter, 0x7f Backspace, 0x04 Ctrl-D.
async function typeKeys(page, text) {
  for (const ch of text) {
    if (ch === '\n' || ch === '\r') await page.keyboard.press('Enter');
    else if (ch === '\x7f') await page.keyboard.press('Backspace');
    else if (ch === '\x04') {
      await page.keyboard.down('Control'); await page.keyboard.press('KeyD'); await page.keyboard.up('Control');
    } else if (ch === '\t') await page.keyboard.press('Tab');
    else await page.keyboard.type(ch);
  }
}
// A line of more than 200 characters comes as one input, as a typist's tool
// would give it; shorter ones key by key.
async function typeLine(page, text) {
  const m = text.match(/^([^\n\r\x04\x7f\t]*)([\s\S]*)$/);
  if (m[1].length > 200) { await page.keyboard.sendCharacter(m[1]); await typeKeys(page, m[2]); }
  else await typeKeys(page, text);
}
// A paste event with the text, as the browser gives one to the terminal.
// Firefox leaves a made-up event's clipboard empty: there the terminal's own
// paste, which the event handler calls, takes the text.
async function pasteText(page, text) {
  await page.evaluate((t, direct) => {
    if (direct) { raizTerminal.paste(t); return; }
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.querySelector('.xterm-helper-textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text, label !== '');
}

async function storeFile(page, bytes) {
  await page.evaluate(b64 => new Promise((resolve, reject) => {
    const open = indexedDB.open('raiz', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('arquivos');
    open.onsuccess = () => {
      const tx = open.result.transaction('arquivos', 'readwrite');
      tx.objectStore('arquivos').put(Uint8Array.from(atob(b64), c => c.charCodeAt(0)), 'ULTIMA.DAT');
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    };
  }), bytes.toString('base64'));
}
async function storedFile(page) {
  const b64 = await page.evaluate(() => new Promise(resolve => {
    const open = indexedDB.open('raiz', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('arquivos');
    open.onsuccess = () => {
      const get = open.result.transaction('arquivos').objectStore('arquivos').get('ULTIMA.DAT');
      get.onsuccess = () => resolve(get.result ? btoa(String.fromCharCode(...get.result)) : null);
    };
  }));
  return b64 === null ? null : Buffer.from(b64, 'base64');
}
async function offeredFile(page) {
  const b64 = await page.evaluate(async () => {
    const a = document.getElementById('baixar');
    if (a.hidden || !a.href) return null;
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(s);
  });
  return b64 === null ? null : Buffer.from(b64, 'base64');
}
async function written(page) {
  const b64 = await page.evaluate(() => {
    let s = '';
    for (const b of raizState.written) for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode(...b.subarray(i, i + 8192));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// Gives the page the case's keys as the native helper gave them.
async function play(page, c) {
  await page.focus('.xterm-helper-textarea');
  let waiting = !(await ended(page));
  const text = c.keys.toString('utf8');
  if (c.how === 'pasted') {
    if (waiting && text.length) {
      const r = await reads(page);
      await pasteText(page, text);
      if (/[\n\r\x04]/.test(text)) await settle(page, r);
    }
  } else {
    const pieces = text.match(/[^\n\r\x04]*[\n\r\x04]|[^\n\r\x04]+$/g) || [];
    for (const piece of pieces) {
      if (await ended(page)) break;
      const r = await reads(page);
      await typeLine(page, piece);
      // Keys without a line end give the program nothing to read yet.
      if (/[\n\r\x04]$/.test(piece)) await settle(page, r);
    }
  }
  for (let i = 0; i < 2 && !(await ended(page)); i++) {
    const r = await reads(page);
    await typeKeys(page, '\x04');
    await settle(page, r);
  }
  await waitFor(page, () => raizState.exit !== null, null, 600000);
  // The exit's callback comes once the terminal has shown everything.
}

// A run on a page of its own (its own storage), compared with the native run.
async function runCase(browser, c, keep) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('request', r => { if (!r.url().startsWith(base) && !/^(data|blob):/.test(r.url())) errors.push('loaded ' + r.url()); });
  try {
    await page.goto(base);
    await waitFor(page, () => window.raizState && raizState.firstPrompt !== null);
    // The run with an earlier file, or of --todas: a new one, as the page's
    // buttons start it.
    if (c.before || (c.args && c.args.length)) {
      await waitFor(page, () => raizState.waiting());
      if (c.before) await storeFile(page, c.before);
      if (c.args && c.args.length) await page.click('#todas');
      else await page.click('#recomecar');
    }
    await waitFor(page, () => raizState.waiting() || raizState.exit !== null);
    const t0 = performance.now();
    await play(page, c);
    const ms = performance.now() - t0;
    const screen = await page.evaluate(screenOf);
    const status = await page.evaluate(() => raizState.exit);
    const file = await offeredFile(page);
    const stored = await storedFile(page);
    const nativeScreen = fs.readFileSync(path.join(c.dir, 'native.screen'), 'utf8');
    const nativeStatus = Number(fs.readFileSync(path.join(c.dir, 'native.status'), 'utf8'));
    const nf = path.join(c.dir, 'native.ULTIMA.DAT');
    const nativeFile = fs.existsSync(nf) ? fs.readFileSync(nf) : null;
    fs.writeFileSync(path.join(c.dir, 'page.screen'), screen);
    const problems = [];
    if (maskTime(screen) !== maskTime(nativeScreen)) problems.push(`screen:\n--- page\n${screen}--- native\n${nativeScreen}`);
    if (status !== nativeStatus) problems.push(`status ${status}, native ${nativeStatus}`);
    const same = (a, b) => (a === null && b === null) || (a !== null && b !== null && a.equals(b));
    if (!same(file, nativeFile)) problems.push(`ULTIMA.DAT offered: ${file && file.length} bytes, native ${nativeFile && nativeFile.length}`);
    if (!same(stored, nativeFile)) problems.push(`ULTIMA.DAT stored: ${stored && stored.length} bytes, native ${nativeFile && nativeFile.length}`);
    if (errors.length) problems.push(errors.join('\n'));
    check(`${c.name} ${(ms / 1000).toFixed(1)} s`, problems.length === 0, problems.join('\n'));
    if (keep) await keep(page, ms);
  } catch (e) {
    check(c.name, false, String(e.stack || e));
  } finally {
    await context.close();
  }
}

// The first prompt after navigation, in a fresh browser each time.
async function firstPrompts(n) {
  const ms = [];
  for (let i = 0; i < n; i++) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.goto(base);
    await waitFor(page, () => window.raizState && raizState.firstPrompt !== null);
    ms.push(await page.evaluate(() => raizState.firstPrompt)); // from the navigation's start
    await browser.close();
  }
  return ms.sort((a, b) => a - b);
}

function siteSize() {
  let raw = 0, gz = 0;
  const walk = d => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else { const b = fs.readFileSync(p); raw += b.length; gz += zlib.gzipSync(b, { level: 9 }).length; }
    }
  };
  walk(site);
  return { raw, gz };
}

const figures = {};
try {
  // The best of five: what the page takes, without the moments when other
  // work has the machine's cores.
  const prompts = await firstPrompts(5);
  figures.firstPromptMs = prompts;
  check(`first prompt ${prompts.map(m => m.toFixed(0)).join(', ')} ms after navigation (best <= 300)`,
        prompts[0] <= 300);
  const size = siteSize();
  figures.site = size;
  check(`site ${size.raw} bytes, ${size.gz} gzipped (<= 1000000)`, size.gz <= 1000000);

  const browser = await launch();
  try {
    // The README's session, and its report kept as a picture.
    await runCase(browser, sessionCase, async page => {
      await page.setViewport({ width: 1000, height: 760 });
      await page.screenshot({ path: path.join(work, 'report.png') });
    });
    const rest = cases.filter(c => c !== sessionCase && c !== bigCase);
    const atOnce = 4;
    for (let i = 0; i < rest.length; i += atOnce)
      await Promise.all(rest.slice(i, i + atOnce).map(c => runCase(browser, c)));
    if (cases.includes(bigCase)) await runCase(browser, bigCase, async (page, ms) => {
      figures.bigMs = ms;
      // The search's own time, as each report gives it.
      const timeOf = text => (text.match(/Tempo gasto: ([^\n]*)/) || [])[1];
      figures.bigSearch = { page: timeOf(await page.evaluate(screenOf)),
                            native: timeOf(fs.readFileSync(path.join(bigCase.dir, 'native.screen'), 'utf8')) };
      // The same bytes after the screen is cleared: the listing, the status
      // line and the report. The native program also asks the terminal for
      // the row (ESC [ 6 n), which the page is asked without a sequence.
      const clear = '\x1b[H\x1b[2J';
      const ours = (await written(page)).toString('latin1').replace(/\n/g, '\r\n');
      const theirs = fs.readFileSync(path.join(bigCase.dir, 'native.raw')).toString('latin1').replace(/\x1b\[6n/g, '');
      const a = maskTime(ours.slice(ours.indexOf(clear))), b = maskTime(theirs.slice(theirs.indexOf(clear)));
      check(`degree 32767: ${a.length} bytes after the clear, the same as native's, in ${(ms / 1000).toFixed(1)} s`,
            ours.includes(clear) && a === b, a === b ? '' : `page ${a.length} bytes, native ${b.length}`);
    });
    await reloadAndStop(browser);
  } finally {
    await browser.close();
  }

  // The page uses only what the web's standards give, so it runs in Firefox
  // too (through WebDriver BiDi): the session, typing, pasting, the storage,
  // --todas and the largest paste.
  label = 'firefox: ';
  const fox = await puppeteer.launch({ browser: 'firefox', executablePath: firefox(), headless: true,
                                       userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'raiz-web-')) });
  try {
    const inFirefox = /^(readme-session|backspace|ctrl-d|earlier-file-replaced|long-listing-wraps|needs-muller|todas-double-root|degree-32767)/;
    for (const c of cases.filter(c => inFirefox.test(c.name))) await runCase(fox, c);
    await reloadAndStop(fox);
  } finally {
    await fox.close();
    label = '';
  }
} finally {
  server.close();
}
fs.writeFileSync(path.join(work, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

// A reload keeps ULTIMA.DAT, which the next run finds where the program
// writes it; a run after a floating-point stop is a whole run again.
async function reloadAndStop(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const ready = () => waitFor(page, () => raizState.firstPrompt !== null && raizState.waiting());
  const run = async keys => { await ready(); await play(page, { keys: Buffer.from(keys), how: 'typed' }); };
  const nativeFile = fs.readFileSync(path.join(sessionCase.dir, 'native.ULTIMA.DAT'));
  try {
    await page.goto(base);
    await run(session.toString());
    await page.reload();
    await ready();
    const kept = await storedFile(page);
    check('a reload keeps ULTIMA.DAT', kept !== null && kept.equals(nativeFile));
    // A run that stops before writing the file leaves the one kept.
    await run('x\n');
    const after = await offeredFile(page);
    check('a run that writes no file offers the kept one', after !== null && after.equals(nativeFile) &&
          (await page.evaluate(() => raizState.exit)) === 1);
    // The floating-point stop, then Enter for a new run.
    await page.keyboard.press('Enter');
    await run('1\n1\n1/-2\n');
    const stop = await page.evaluate(screenOf);
    const stopStatus = await page.evaluate(() => raizState.exit);
    check('the floating-point stop ends the run with status 1',
          stop.includes('Floating point error: Divide by 0.') && stopStatus === 1, stop);
    const shown = await page.evaluate(() => document.getElementById('estado').textContent);
    check('the status is shown with the key to start again', shown.includes('estado 1') && shown.includes('Enter'), shown);
    await page.keyboard.press('Enter');
    await run(session.toString());
    const screen = await page.evaluate(screenOf);
    const nativeScreen = fs.readFileSync(path.join(sessionCase.dir, 'native.screen'), 'utf8');
    check('a run after a floating-point stop', maskTime(screen) === maskTime(nativeScreen) &&
          (await page.evaluate(() => raizState.exit)) === 0, screen);
    check('no error in the page', errors.length === 0, errors.join('\n'));
  } finally {
    await context.close();
  }
}
