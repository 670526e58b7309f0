// The page around the game: it installs (a manifest whose icons are served), starts without a
// network after the first visit, and opens the contact pages in a new tab. Needs the page built
// into build/web/page (scripts/build-web.sh).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { GamePage, PHONE, launchBrowser } from './GamePage.mjs';
import { servePage } from './PageServer.mjs';

const PAGE = fileURLToPath(new URL('../../build/web/page', import.meta.url));
const SETTINGS = JSON.parse(readFileSync(new URL('../../assets/settings.json', import.meta.url), 'utf8'));

describe('the page', () => {
  let server, browser;

  before(async () => {
    assert.ok(existsSync(PAGE + '/spireguard.wasm'), 'the page is built (scripts/build-web.sh)');
    server = await servePage(PAGE);
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('names an installable app whose icons are there', async () => {
    const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    const sizes = [];
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, server.url));
      assert.equal(response.status, 200, icon.src);
      const png = Buffer.from(await response.arrayBuffer());
      // the size the manifest gives is the picture's own (PNG: width and height at bytes 16 and 20)
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
      sizes.push(icon.sizes);
    }
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), 'the two sizes a launcher asks for');
  });

  test('starts without a network after the first visit', async () => {
    const context = await browser.newContext(PHONE);
    const game = await GamePage.open(context, server.url);
    // the offline copy is complete once the service worker is active
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await game.reload();
    const picture = await game.picture();
    assert.ok(picture.colours >= 8, 'the menu draws again from the offline copy');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test('opens a contact page in a new tab', async () => {
    const context = await browser.newContext(PHONE);
    // the contact pages are somewhere else on the internet: a stand-in answers for them
    await context.route(url => !url.href.startsWith(server.url), route =>
      route.fulfill({ status: 200, contentType: 'text/html', body: '<title>contact</title>' }));
    const game = await GamePage.open(context, server.url);
    await game.tap('Canvas/Main Screen/Contact');
    const opened = context.waitForEvent('page', { timeout: 20000 });
    await game.tap('Canvas/Contact/Orlen');
    const contact = await opened;
    await contact.waitForLoadState();
    assert.equal(contact.url(), SETTINGS['contact.first']);
    assert.equal(game.page.url(), server.url, 'the game stays in its own tab');
    assert.equal(await contact.evaluate(() => window.opener), null, 'the contact page gets no hold on the game');
    assert.deepEqual(game.errors, []);
    await context.close();
  });
});
