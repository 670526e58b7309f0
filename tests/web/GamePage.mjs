// The game in headless Chromium at a phone's size, with what the browser tests do to it: wait for
// frames, ask where an object is on the page, tap it, pinch two fingers, read the drawn picture back
// and the scene as JSON. Every error the page logs or throws is kept in `errors`.
import { createRequire } from 'node:module';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

// A phone held sideways: 915x412 CSS pixels at 2.625 device pixels each, touch only.
export const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // WebGL2 from the software renderer: the test machine has no GPU
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
}

export class GamePage {
  static async open(context, url) {
    const game = new GamePage(await context.newPage());
    await game.load(url);
    return game;
  }

  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('pageerror', error => this.errors.push('page error: ' + error.message));
    page.on('console', message => {
      if (message.type() === 'error') this.errors.push('console error: ' + message.text());
    });
  }

  async load(url) {
    await this.page.goto(url);
    await this.firstFrame();
  }

  async reload() {
    await this.page.reload();
    await this.firstFrame();
  }

  async firstFrame() {
    await this.page.waitForFunction(() => window.Module && Module.spireguardStats && Module.spireguardStats.firstFrameMs > 0,
      null, { timeout: 60000 });
  }

  // Resolves after `count` more of the page's animation frames (the game steps on each one).
  async frames(count = 1) {
    await this.page.evaluate(n => new Promise(resolve => {
      const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }

  async dump() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('spireguard_dump', 'string', [], [])));
  }

  async object(path) {
    return (await this.dump()).objects.find(object => object.path === path);
  }

  // The camera the scene is shown through: {path, position, forward}.
  async camera() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('spireguard_camera', 'string', [], [])));
  }

  // Where the object is on the page in CSS pixels, or null while it is not shown.
  async where(path) {
    const text = await this.page.evaluate(p => Module.ccall('spireguard_where', 'string', ['string'], [p]), path);
    return text ? JSON.parse(text) : null;
  }

  async waitUntilShown(path, timeout = 30000) {
    await this.page.waitForFunction(p => Module.ccall('spireguard_where', 'string', ['string'], [p]) !== '', path, { timeout });
    return this.where(path);
  }

  // A finger's tap on a shown object, as the phone's screen sends it.
  async tap(path) {
    const at = await this.waitUntilShown(path);
    await this.page.touchscreen.tap(at.x, at.y);
    await this.frames(3);
  }

  // Two fingers about `centre` moving from `fromSpread` to `toSpread` pixels apart while turning by
  // `turnDegrees`, one step a frame.
  async pinch(centre, fromSpread, toSpread, turnDegrees = 0, steps = 12) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const fingers = k => {
      const spread = fromSpread + (toSpread - fromSpread) * k / steps;
      const angle = turnDegrees * Math.PI / 180 * k / steps;
      const dx = Math.cos(angle) * spread / 2, dy = Math.sin(angle) * spread / 2;
      return [{ x: centre.x - dx, y: centre.y - dy, id: 0 }, { x: centre.x + dx, y: centre.y + dy, id: 1 }];
    };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0) });
    await this.frames(2);
    for (let k = 1; k <= steps; ++k) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(k) });
      await this.frames(1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.frames(2);
    await cdp.detach();
  }

  // The next drawn frame, read back from the canvas: {width, height, rgba}.
  async picture() {
    return this.page.evaluate(async () => {
      Module.spireguardProbe = null;
      Module.ccall('spireguard_probe', null, [], []);
      while (!Module.spireguardProbe) await new Promise(resolve => requestAnimationFrame(resolve));
      const { width, height, rgba } = Module.spireguardProbe;
      // what the tests look at: the distinct colours and their shares, from every 8th pixel
      const counts = new Map();
      let samples = 0;
      for (let y = 0; y < height; y += 8)
        for (let x = 0; x < width; x += 8) {
          const at = (y * width + x) * 4;
          const key = (rgba[at] >> 4) << 8 | (rgba[at + 1] >> 4) << 4 | rgba[at + 2] >> 4;
          counts.set(key, (counts.get(key) || 0) + 1);
          ++samples;
        }
      const largest = Math.max(...counts.values());
      return { width, height, colours: counts.size, largestShare: largest / samples };
    });
  }

  // Resolves once every write of the save has reached the browser's storage.
  async saved() {
    await this.page.waitForFunction(() => {
      const sync = Module.spireguardSync;
      return !sync.busy && !sync.again && sync.done >= sync.asked;
    }, null, { timeout: 20000 });
  }

  stats() {
    return this.page.evaluate(() => ({ ...Module.spireguardStats }));
  }
}
