// The game in headless Chromium at a phone's size, played with touch as a new player would: the
// menu draws clear of a notch, Play loads the battle, a build spot and a buy make a tower, Start
// runs a wave, one finger drags the camera and two pinch and twist it, a hidden tab stands still, a
// reload finds the tower kept, a second tab only reads, and the page logs no error. Needs the page
// built into build/web/page (scripts/build-web.sh).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { GamePage, PHONE, launchBrowser } from './GamePage.mjs';
import { servePage } from './PageServer.mjs';

const PAGE = fileURLToPath(new URL('../../build/web/page', import.meta.url));
const SPOT = 'Place/yol (184)';
const TOWER = 'AllTowers/yol (184)';

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

describe('the game on a phone', () => {
  let server, browser, context, game;

  before(async () => {
    assert.ok(existsSync(PAGE + '/spireguard.wasm'), 'the page is built (scripts/build-web.sh)');
    server = await servePage(PAGE);
    browser = await launchBrowser();
    context = await browser.newContext(PHONE);
    game = await GamePage.open(context, server.url);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('the menu draws into a canvas at the capped pixel ratio', async t => {
    const picture = await game.picture();
    // 915x412 CSS pixels at 2.625 device pixels each, drawn at most twice over
    assert.deepEqual([picture.width, picture.height], [1830, 824]);
    assert.ok(picture.colours >= 8, `the menu shows its title, buttons and scene (${picture.colours} colours)`);
    assert.ok(picture.largestShare < 0.9, 'not one flat colour');
    const dump = await game.dump();
    assert.equal(dump.scene, 0);
    assert.ok(await game.where('Canvas/Main Screen/Play'), 'Play is on the screen');
    const stats = await game.stats();
    t.diagnostic(`first menu frame ${stats.firstFrameMs.toFixed(0)} ms after the page opened`);
    assert.deepEqual(game.errors, []);
  });

  test('the controls keep clear of a notch', async () => {
    const cdp = await context.newCDPSession(game.page);
    const notch = left => cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left, top: 0, right: 0, bottom: 0 } });
    const play = await game.where('Canvas/Main Screen/Play');
    await notch(48);
    await game.frames(40);
    const clear = await game.where('Canvas/Main Screen/Play');
    // the menu stands in the middle of what the notch leaves: half the notch to the right
    assert.ok(Math.abs(clear.x - play.x - 24) < 4, `Play moved from ${play.x} to ${clear.x}`);
    await notch(0);
    await game.frames(40);
    assert.ok(Math.abs((await game.where('Canvas/Main Screen/Play')).x - play.x) < 1, 'and back without it');
    await cdp.detach();
  });

  test('a new player builds a tower with taps, starts a wave and moves the camera with fingers', async t => {
    await game.tap('Canvas/Main Screen/Play');
    await game.page.waitForFunction(() => JSON.parse(Module.ccall('spireguard_dump', 'string', [], [])).scene === 1,
      null, { timeout: 60000 });
    await game.waitUntilShown('Canvas/StartBut');

    await game.tap(SPOT);
    await game.tap('Canvas/ShopPanel/Normal');
    const tower = await game.object(TOWER);
    assert.ok(tower, 'a tower stands on the tapped spot');
    assert.equal(tower.tag, 'Normal');

    await game.tap('Canvas/StartBut');
    const leader = await game.object('AllEnemies/Enemy(0)');
    assert.ok(leader, 'the first wave is out');
    await game.frames(30);
    const walked = await game.object('AllEnemies/Enemy(0)');
    assert.ok(walked && distance(leader.position, walked.position) > 0.05, 'and walking the path');

    // one finger dragged over the ground pans the camera, and the page itself never scrolls
    const before = (await game.camera()).position;
    const page = game.page;
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 300, y: 250, id: 0 }] });
    await game.frames(2);
    for (let k = 1; k <= 10; ++k) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 300 + 15 * k, y: 250 - 5 * k, id: 0 }] });
      await game.frames(1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    await game.frames(2);
    const dragged = (await game.camera()).position;
    assert.ok(distance(before, dragged) > 0.5, `the drag moved the camera (${before} to ${dragged})`);
    assert.equal(dragged[1], before[1], 'a pan keeps the camera at its height');
    const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
    assert.deepEqual(scroll, [0, 0, 1], 'no page scroll or zoom under the fingers');

    // two fingers spreading bring the camera nearer the ground; twisting turns it
    const heading = view => Math.atan2(view.forward[0], view.forward[2]) * 180 / Math.PI;
    const unpinched = await game.camera();
    await game.pinch({ x: 457, y: 230 }, 120, 300, 30);
    const pinched = await game.camera();
    assert.ok(pinched.position[1] < unpinched.position[1] - 0.2,
      `the spread took the camera lower (${unpinched.position[1]} to ${pinched.position[1]})`);
    const turned = Math.abs(((heading(pinched) - heading(unpinched)) % 360 + 540) % 360 - 180);
    assert.ok(turned > 10, `the twist turned it (${turned.toFixed(1)} degrees)`);

    const stats = await game.stats();
    t.diagnostic(`in the battle: ${stats.meanFrameMs.toFixed(2)} ms of work a frame, a frame every ` +
      `${stats.meanIntervalMs.toFixed(1)} ms (means of the last 60 frames)`);
    assert.deepEqual(game.errors, []);
  });

  test('a hidden tab stands still and goes on when shown again', async () => {
    const hide = hidden => game.page.evaluate(h => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await game.frames(2);
    const frozen = await game.dump();
    await game.frames(20);
    const still = await game.dump();
    assert.equal(still.frame, frozen.frame, 'no game frames while hidden');
    assert.equal(still.time, frozen.time);
    await hide(false);
    await game.frames(20);
    const going = await game.dump();
    assert.ok(going.frame > still.frame, 'frames again once shown');
  });

  test('a reload of the page finds the tower kept', async () => {
    await game.saved();
    await game.reload();
    await game.tap('Canvas/Main Screen/Play');
    await game.page.waitForFunction(path => Module.ccall('spireguard_where', 'string', ['string'], [path]) !== '',
      TOWER, { timeout: 60000 });
    const tower = await game.object(TOWER);
    assert.equal(tower.tag, 'Normal', 'rebuilt from the saved progress');
    assert.deepEqual(game.errors, []);
  });

  test('a second tab of the game says so and leaves the save to the first', async () => {
    const second = await GamePage.open(context, server.url);
    const notice = second.page.locator('#notice');
    assert.equal(await notice.isVisible(), true);
    assert.match(await notice.textContent(), /open in another tab/);
    await second.tap('Canvas/Main Screen/Play');
    await second.waitUntilShown('Canvas/StartBut', 60000);
    await second.frames(10);
    assert.equal(await second.page.evaluate(() => Module.spireguardSync.asked), 0, 'the second tab writes nothing');
    assert.deepEqual(second.errors, []);
    await second.page.close();
  });
});
