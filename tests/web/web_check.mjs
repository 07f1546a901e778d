// The browser build played in headless Chromium (playwright-core, Debian's chromium): the
// title's canvas equals the headless page of the Linux build, P shows the first request, a
// click dismisses it and starts the sound, a brush drag changes the foam count, F3 offers the
// screenshot as a download, and the page logs no errors. The built folder is served on
// 127.0.0.1 by a server of this script, started and stopped here.
//   node tests/web/web_check.mjs WEB_DIR NATIVE_TRN6 [--figures]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require(path.join(path.dirname(new URL(import.meta.url).pathname), '../../node_modules/playwright-core'));

const [webDir, nativeProgram] = process.argv.slice(2).map((a) => (a.startsWith('--') ? a : path.resolve(a)));
const figures = process.argv.includes('--figures');
if (!webDir || !nativeProgram) {
  console.error('usage: node tests/web/web_check.mjs WEB_DIR NATIVE_TRN6 [--figures]');
  process.exit(2);
}
const kTimeoutMs = 15000;
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The Linux build's headless pages for the same moments, as PNG files.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trn6-web-'));
function nativePage(name, lines) {
  const script = path.join(work, `${name}.txt`);
  fs.writeFileSync(script, [...lines, `png ${name}.png`, 'quit', ''].join('\n'));
  execFileSync(nativeProgram, ['--script', script], { cwd: work, stdio: 'inherit' });
  return `/reference/${name}.png`;
}
const titleReference = nativePage('title', ['frames 5']);
const requestReference = nativePage('request', ['frames 5', 'key-down 25', 'frames 2', 'key-up 25', 'frames 3']);

// Only the built folder and the reference pictures are served; every other path is a 404.
const server = http.createServer((request, response) => {
  const url = decodeURIComponent(request.url.split('?')[0]);
  const name = path.basename(url);
  const folder = url.startsWith('/reference/') ? work : webDir;
  const file = path.join(folder, name);
  if (url !== `/${name}` && !url.startsWith('/reference/')) return response.writeHead(404).end();
  fs.readFile(file, (error, body) => {
    if (error) return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream' });
    response.end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// Chromium from PATH; its sandbox needs a user other than root.
const executable = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
  .toString().trim();
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: executable, args });
try {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (process.env.WEB_CHECK_CONSOLE) console.log('console: ' + message.text()); if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));

  // Whether the canvas shows exactly the reference picture (every pixel's red, green, blue).
  const equalsReference = (reference) => page.evaluate(async (source) => {
    const image = new Image();
    image.src = source;
    await image.decode();
    const canvas = document.getElementById('canvas');
    if (canvas.width !== image.width || canvas.height !== image.height) return false;
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const want = context.getImageData(0, 0, image.width, image.height).data;
    const have = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < want.length; i++) if ((i & 3) !== 3 && want[i] !== have[i]) return false;
    return true;
  }, reference);
  const waitForReference = async (reference) => {
    const until = Date.now() + kTimeoutMs;
    while (Date.now() < until) {
      if (await equalsReference(reference)) return true;
      await page.waitForTimeout(50);
    }
    return false;
  };
  // The CSS pixel of the viewport over a page pixel: the canvas is scaled by the page.
  const at = async (x, y) => {
    const box = await page.locator('#canvas').boundingBox();
    return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 300 };
  };
  // The pixels of a region of the canvas, as one string to compare.
  const region = (x, y, width, height) => page.evaluate(([x, y, width, height]) =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(x, y, width, height).data).join(','),
    [x, y, width, height]);

  const started = Date.now();
  await page.goto(`${origin}/trn6.html`);
  const title = await waitForReference(titleReference);
  const titleMs = Date.now() - started;
  check(title, `the title's canvas equals the Linux headless page (${titleMs} ms from navigation)`);

  await page.keyboard.press('KeyP');
  check(await waitForReference(requestReference), 'P shows the first request, as on Linux');

  // The foam count: text row 24 from column 30 (cells of 8 x 12 pixels).
  const foam = () => region(30 * 8, 24 * 12, 12 * 8, 12);
  const foamBefore = await foam();
  let p = await at(323, 245);
  await page.mouse.click(p.x, p.y);
  await page.waitForTimeout(300);
  const audio = await page.evaluate(() => Module.velkorAudio ? Module.velkorAudio.state : 'none');
  check(audio === 'running', `the audio context runs after the click (${audio})`);
  await page.waitForTimeout(500);
  const frames = await page.evaluate(() => Module.velkorAudioFrames || 0);
  check(frames > 0, `the mixer produced samples (${frames} frames)`);

  p = await at(83, 65);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  for (let x = 83; x <= 243; x += 8) {
    p = await at(x, 65);
    await page.mouse.move(p.x, p.y);
    await page.waitForTimeout(20);
  }
  await page.mouse.up();
  await page.waitForTimeout(200);
  check((await foam()) !== foamBefore, 'a brush drag changes the foam count');

  // Both files of the shot: the .igf the framework writes and the PNG beside it.
  const downloads = [];
  page.on('download', (download) => downloads.push(download.suggestedFilename()));
  await page.keyboard.press('F3');
  const until = Date.now() + kTimeoutMs;
  while (downloads.length < 2 && Date.now() < until) await page.waitForTimeout(50);
  check(downloads.includes('shot.igf') && downloads.some((name) => name.endsWith('.png')),
        `F3 offers the screenshot as downloads (${downloads.join(', ') || 'none'})`);

  // Alt+Enter: the 640 x 480 page through the Fullscreen API, and back.
  const shape = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return `${canvas.width}x${canvas.height}${document.fullscreenElement ? ' full screen' : ''}`;
  });
  const waitForShape = async (want) => {
    const until = Date.now() + kTimeoutMs;
    let have = await shape();
    while (have !== want && Date.now() < until) {
      await page.waitForTimeout(50);
      have = await shape();
    }
    return have;
  };
  // As a player presses it: Alt held while Enter goes down and up. (Pressed all at once, a
  // frame may read Alt's press and the next one Enter's, with Alt already up.)
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.waitForTimeout(40);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(40);
    await page.keyboard.up('Alt');
  };
  await altEnter();
  let shown = await waitForShape('640x480 full screen');
  check(shown === '640x480 full screen', `Alt+Enter shows the 640 x 480 page in full screen (${shown})`);
  await altEnter();
  shown = await waitForShape('640x300');
  check(shown === '640x300', `Alt+Enter again returns to the window's page (${shown})`);
  // The page's button is Alt+Enter too.
  await page.click('#fullscreen');
  shown = await waitForShape('640x480 full screen');
  check(shown === '640x480 full screen', `the page's button shows the full-screen page (${shown})`);
  await altEnter();
  shown = await waitForShape('640x300');
  check(shown === '640x300', `Alt+Enter after the button returns to the window's page, once (${shown})`);
  await page.waitForTimeout(300);
  shown = await shape();
  check(shown === '640x300', `... and stays there (${shown})`);
  // Leaving through the browser's own key (Escape, as exitFullscreen) is leaving the game's
  // full screen too.
  await altEnter();
  shown = await waitForShape('640x480 full screen');
  check(shown === '640x480 full screen', `Alt+Enter shows the full-screen page once more (${shown})`);
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  shown = await waitForShape('640x300');
  check(shown === '640x300', `leaving full screen through the browser returns to the window's page (${shown})`);
  // A browser that refuses full screen leaves the game in its window, not with the full-screen
  // page in it (the page would show 640 x 480 until then).
  await page.evaluate(() => {
    window.savedRequestFullscreen = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = () => Promise.reject(new Error('refused by the check'));
  });
  await altEnter();
  await page.waitForTimeout(500);
  shown = await shape();
  check(shown === '640x300', `a refused full screen keeps the window's page (${shown})`);
  await page.evaluate(() => { Element.prototype.requestFullscreen = window.savedRequestFullscreen; });

  if (figures) {
    const cpu = async (ms, act) => {
      const session = await context.newCDPSession(page);
      await session.send('Performance.enable');
      const metric = async () => (await session.send('Performance.getMetrics')).metrics
        .filter((m) => m.name === 'TaskDuration')[0].value;
      const before = await metric();
      const t0 = Date.now();
      await act(ms);
      const share = (await metric() - before) / ((Date.now() - t0) / 1000);
      return (100 * share).toFixed(1);
    };
    await page.keyboard.press('Escape');
    await page.waitForTimeout(500);
    console.log(`figure: CPU of the page at rest: ${await cpu(5000, (ms) => page.waitForTimeout(ms))} % of a core`);
    await page.keyboard.press('KeyP');
    p = await at(323, 245);
    await page.mouse.click(p.x, p.y);
    const drag = async (ms) => {
      const until = Date.now() + ms;
      await page.mouse.down();
      for (let i = 0; Date.now() < until; i++) {
        p = await at(40 + (i * 8) % 400, 65 + 12 * ((i / 50 | 0) % 8));
        await page.mouse.move(p.x, p.y);
        await page.waitForTimeout(16);
      }
      await page.mouse.up();
    };
    console.log(`figure: CPU of the page while dragging: ${await cpu(5000, drag)} % of a core`);
  }
  check(errors.length === 0, `no errors in the page's console${errors.length ? ': ' + errors.join(' | ') : ''}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(failures ? `web check: ${failures} failed` : 'web check: all passed');
process.exit(failures ? 1 : 0);
