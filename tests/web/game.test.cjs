// The browser game played in headless Chromium through the test page: the page loads, the menu
// shows, the footer names the licence and the home page, a game controller (the Gamepad API's)
// plays in a level, a level is played to the tally by clicks, the hiscore survives a reload of the
// page, and exchanges with the hiscore server complete, a hundred in a row; on an emulated phone a
// level is solved by touch. The probe (GameProbe.cpp) tells the test what the game shows;
// everything the test does is a click, a key or a touch, as a player's. Chromium's network log is
// kept beside the screenshots (chromium-net-log.json): a failed fetch names its network error
// there.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { chromium } = require('playwright-core');

const pageUrl = process.env.GRIDBLOOM_PAGE + '?server=' + process.env.GRIDBLOOM_SERVER;
const shots = process.env.GRIDBLOOM_SHOTS;
// The game's picture and where its controls are, in its own 640 x 480 pixels.
const picture = { width: 640, height: 480 };
const menuEasy = { x: 343, y: 192 };
const menuHiscores = { x: 343, y: 383 };
const menuExit = { x: 343, y: 432 };
const hiscoreSync = { x: 560, y: 337 };
const hiscoreMenu = { x: 560, y: 415 };

let browser;
let page;
// Every answer of the page's own server: its address and status.
const pageResponses = [];

function chromiumPath() {
  return process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

async function probe(onPage = page) {
  return onPage.evaluate(() => window.gridbloomProbe());
}

async function until(what, condition, timeout = 30000, onPage = page) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await probe(onPage);
    if (condition(last)) return last;
    await onPage.waitForTimeout(100);
  }
  assert.fail(`${what}: not within ${timeout} ms; the game showed ${JSON.stringify(last).slice(0, 300)}`);
}

// Clicks the game's pixel, wherever the page has scaled the canvas to.
async function click(at, button = 'left') {
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + ((at.x + 0.5) * box.width) / picture.width,
                         box.y + ((at.y + 0.5) * box.height) / picture.height, { button });
}

// The game's files are Latin-1 (its names hold letters beyond ASCII as single bytes).
async function readFile(name) {
  return page.evaluate((file) => {
    try {
      return new TextDecoder('latin1').decode(Module.FS.readFile(file));
    } catch (e) {
      return null;
    }
  }, name);
}

// A screenshot of the canvas, kept for people to look at, and how much of it is lit: the share
// of pixels brighter than a dark background, and how many colours it has.
async function shot(name) {
  const png = await page.locator('#canvas').screenshot({ path: path.join(shots, name + '.png') });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let lit = 0;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 120) lit++;
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return { width: image.width, height: image.height, lit: lit / (pixels.length / 4), colours: colours.size };
  }, png.toString('base64'));
}

async function storageIdle() {
  await page.waitForFunction(() => Module.gridbloomStorage.idle(), null, { timeout: 10000 });
}

before(async () => {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--autoplay-policy=user-gesture-required',
                '--log-net-log=' + path.join(shots, 'chromium-net-log.json')];
  browser = await chromium.launch({ executablePath: chromiumPath(), args });
  page = await browser.newPage({ viewport: { width: 960, height: 780 } });
  page.on('response', (response) => {
    if (new URL(response.url()).origin === new URL(pageUrl).origin) {
      pageResponses.push({ path: new URL(response.url()).pathname, status: response.status() });
    }
  });
  page.on('pageerror', (error) => console.log('page error:', error.message));
  page.on('console', (message) => { if (message.type() === 'error') console.log('page console:', message.text()); });
});

after(async () => {
  if (browser) await browser.close();
});

test('the page loads and the menu shows, lit, with the keyboard on the canvas', async () => {
  await page.goto(pageUrl);
  await until('the menu', (game) => game.screen === 'menu', 60000);
  await page.waitForTimeout(1000);
  assert.equal(await page.locator('#loading').isHidden(), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  // The tab keeps the page's name: the window's caption the game sets speaks of the desktop.
  assert.equal(await page.title(), 'Gridbloom');
  await page.screenshot({ path: path.join(shots, 'page.png') });
  // The note on sound shows while the browser holds the sound back (before a click or key; some
  // browsers, headless ones among them, may allow it at once).
  const sound = await page.evaluate(() => ({ state: Module.SDL2.audioContext.state,
                                             note: !document.getElementById('sound-note').hidden }));
  assert.equal(sound.note, sound.state !== 'running', JSON.stringify(sound));
  const menu = await shot('menu');
  // The canvas keeps the picture's shape however the window scales it.
  assert.ok(Math.abs(menu.width / menu.height - 4 / 3) < 0.01, `canvas of ${menu.width} x ${menu.height}`);
  assert.ok(menu.lit > 0.05 && menu.colours > 200, `menu: ${JSON.stringify(menu)}`);
});

// Where the picture, the footer and its line of the licence and home page are, in the window's
// pixels.
async function footerLayout(onPage) {
  const box = (selector) => onPage.locator(selector).boundingBox();
  return { window: onPage.viewportSize(), canvas: await box('#canvas'), footer: await box('footer'),
           about: await box('#about') };
}

// The footer's line of the licence and home page, whole, under the picture and inside the window.
function assertFooterFits(shown, size) {
  const where = `${size}: ${JSON.stringify(shown)}`;
  const bottom = (rect) => rect.y + rect.height;
  assert.ok(bottom(shown.canvas) <= shown.footer.y + 0.5, where);
  assert.ok(shown.about.y >= shown.footer.y && bottom(shown.about) <= bottom(shown.footer) + 0.5, where);
  assert.ok(bottom(shown.footer) <= shown.window.height + 0.5 && shown.about.x + shown.about.width <= shown.window.width,
            where);
}

test('the page names the licence and the home page under the picture, has the game\'s icon and loads only its '
     + 'own files, each named by its content', async () => {
  const shown = await page.evaluate(async () => {
    const icon = document.querySelector('link[rel="icon"]');
    const iconImage = new Image();
    iconImage.src = icon.href;
    await iconImage.decode();
    const iconBytes = new Uint8Array(await (await fetch(icon.href)).arrayBuffer());
    const licence = document.getElementById('licence');
    const homepage = document.getElementById('homepage');
    return {
      about: document.getElementById('about').textContent.replace(/\s+/g, ' ').trim(),
      icon: { href: icon.getAttribute('href'), width: iconImage.naturalWidth, height: iconImage.naturalHeight,
              header: Array.from(iconBytes.slice(0, 4)) },
      licence: { text: licence.textContent, href: licence.getAttribute('href'),
                 body: await (await fetch(licence.href)).text() },
      homepage: { text: homepage.textContent, href: homepage.getAttribute('href') },
    };
  });
  // An icon file of the generator's 16, 32 and 48 pixel pictures.
  assert.match(shown.icon.href, /^favicon\.[0-9a-f]{16}\.ico$/);
  assert.deepEqual(shown.icon.header, [0, 0, 1, 0]);
  assert.ok([16, 32, 48].includes(shown.icon.width) && shown.icon.height === shown.icon.width,
            JSON.stringify(shown.icon));
  assert.equal(shown.licence.text, 'MIT licence');
  assert.match(shown.licence.href, /^LICENSE\.[0-9a-f]{16}\.txt$/);
  assert.match(shown.licence.body, /^MIT License\n[\s\S]*Permission is hereby granted, free of charge/);
  assert.equal(shown.homepage.href, process.env.GRIDBLOOM_HOMEPAGE);
  assert.equal(shown.homepage.text, process.env.GRIDBLOOM_HOMEPAGE.replace(/^[a-z]+:\/\/|\/$/g, ''));
  assert.match(shown.about, /^Gridbloom \d+\.\d+ · free software under the MIT licence · \S+$/);
  assertFooterFits(await footerLayout(page), 'the game\'s window');

  const loaded = pageResponses.filter((response) => response.path !== '/');
  const faults = loaded.filter((response) => response.status !== 200 ||
                                            !/^\/[^./]+\.[0-9a-f]{16}\.[a-z.]+$/.test(response.path));
  assert.deepEqual(faults, [], JSON.stringify(loaded));
  for (const name of ['.wasm', '.data.gz', '.css', '.ico']) {
    assert.ok(loaded.some((response) => response.path.endsWith(name)), `${name}: ${JSON.stringify(loaded)}`);
  }
});

// The layout alone, in windows of other sizes: the page without its scripts (so no second game
// runs beside the test's), where the note on sound shows as it does until sound plays. The
// picture shrinks, and the footer keeps all its lines, however many the window's width makes.
test('the footer fits whole under the picture in smaller windows, with the note on sound', async () => {
  const context = await browser.newContext({ javaScriptEnabled: false });
  try {
    const still = await context.newPage();
    await still.goto(pageUrl);
    assert.equal(await still.locator('#sound-note').isVisible(), true);
    for (const viewport of [{ width: 960, height: 780 }, { width: 800, height: 600 }, { width: 660, height: 560 }]) {
      await still.setViewportSize(viewport);
      assertFooterFits(await footerLayout(still), `${viewport.width} x ${viewport.height}`);
    }
  } finally {
    await context.close();
  }
});

test('a click on EASY starts a level', async () => {
  await click(menuEasy);
  const game = await until('a level', (g) => g.screen === 'game' && g.top === 'playing');
  assert.ok(game.tiles.length > 0, 'a new level has tiles to turn');
  // The first click let the sound start.
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext.state === 'running', null,
                             { timeout: 5000 });
  await page.waitForFunction(() => document.getElementById('sound-note').hidden, null, { timeout: 5000 });
  const level = await shot('level');
  assert.ok(level.lit > 0.05 && level.colours > 200, `level: ${JSON.stringify(level)}`);
});

// A key pressed as the browser delivers it: what had the focus, how many key events (other than
// the modifiers') reached the page and whether any was taken (its default prevented). The events
// are seen first of all, in the window's capturing phase, and read when the dispatch is over,
// whoever took them.
async function press(key) {
  const focus = await page.evaluate(() => {
    if (!window.keyEvents) {
      for (const type of ['keydown', 'keypress']) {
        window.addEventListener(type, (event) => window.keyEvents.push(event), true);
      }
    }
    window.keyEvents = [];
    return document.activeElement.id;
  });
  await page.keyboard.press(key);
  return page.evaluate((focus) => {
    const events = window.keyEvents.filter((event) => !['Control', 'Shift', 'Alt', 'Meta'].includes(event.key));
    return { focus, events: events.length, taken: events.some((event) => event.defaultPrevented) };
  }, focus);
}

const browserKeys = ['F5', 'Control+KeyR', 'Control+KeyW', 'Control+KeyL', 'Control+KeyT', 'F11', 'F12'];

test('the browser\'s own keys reach it from the focused canvas, and the game does not act on them', async () => {
  // The frame on the source: a Ctrl+L the game took would lock it.
  await page.keyboard.press('ArrowRight');
  const before = await until('the keyboard frame', (g) => g.cursor !== undefined, 5000);
  const taken = [];
  for (const key of browserKeys) {
    const pressed = await press(key);
    if (pressed.events === 0 || pressed.taken || pressed.focus !== 'canvas') {
      taken.push(`${key}: ${JSON.stringify(pressed)}`);
    }
  }
  assert.deepEqual(taken, []);
  await page.waitForTimeout(500);
  const after = await probe();
  assert.deepEqual([after.top, after.cursor, after.locks, after.rotations],
                   [before.top, before.cursor, before.locks, before.rotations]);
});

// The game's keys in a level, each taken from the browser and acting: the frame stands on the
// source (the test before placed it there).
const gameKeys = [
  ['ArrowRight', 'moves the frame', (before, g) => g.cursor && g.cursor.join() !== before.cursor.join()],
  ['ArrowLeft', 'moves it back', (before, g) => g.cursor && g.cursor[0] === before.cursor[0] - 1],
  ['KeyX', 'turns the framed tile', (before, g) => g.rotations === before.rotations + 1],
  ['KeyZ', 'turns it back', (before, g) => g.rotations === before.rotations + 1],
  ['KeyL', 'locks it', (before, g) => g.locks === before.locks + 1],
  ['KeyL', 'unlocks it', (before, g) => g.locks === before.locks - 1],
  ['Tab', 'switches the background animations', (before, g) => g.background !== before.background],
  ['Tab', 'switches them back', (before, g) => g.background !== before.background],
  ['F1', 'opens the help', (before, g) => g.top === 'help'],
  ['Escape', 'closes it', (before, g) => g.top === 'playing'],
  ['Escape', 'asks whether to leave', (before, g) => g.top === 'confirm'],
  ['Escape', 'stays', (before, g) => g.top === 'playing'],
  ['Space', 'starts a new level', (before, g) => g.top === 'playing' && g.rotations === 0 && g.cursor === undefined],
];

test('the game\'s own keys are taken from the browser and act in the game', async () => {
  for (const [key, action, done] of gameKeys) {
    const before = await probe();
    const pressed = await press(key);
    assert.ok(pressed.events > 0 && pressed.taken && pressed.focus === 'canvas',
              `${key}: ${JSON.stringify(pressed)}`);
    await until(`${key} ${action}`, (g) => done(before, g), 5000);
  }
});

// A game controller as the browser's Gamepad API shows one: the page's list of pads holds it,
// and the browser tells of it being plugged in and out. A press is seen when the game next
// samples the pads (a new timestamp); a press before the game has taken the pad in is part of
// the state it starts from, so the test waits for the game to say it has.
async function gamepad(change) {
  await page.evaluate((change) => {
    if (change === 'plug in') {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.fakePad = { id: 'Fake Pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                         axes: [0, 0, 0, 0], buttons };
      navigator.getGamepads = () => [window.fakePad];
    }
    const pad = window.fakePad;
    if (change === 'plug in' || change === 'pull out') {
      pad.connected = change === 'plug in';
      const event = new Event(change === 'plug in' ? 'gamepadconnected' : 'gamepaddisconnected');
      Object.defineProperty(event, 'gamepad', { value: pad });
      window.dispatchEvent(event);
      if (change === 'pull out') navigator.getGamepads = () => [];
      return;
    }
    const [button, down] = change;
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp++;
  }, change);
}

// Until the game's log (kept in memory) holds the text.
async function logSays(text) {
  await page.waitForFunction(
    (text) => new TextDecoder('latin1').decode(Module.FS.readFile('/tmp/log/gamelog.log')).includes(text), text,
    { timeout: 5000 });
}

// The standard mapping's buttons: A, X, and the d-pad's right.
const padA = 0;
const padX = 2;
const padRight = 15;

test('a game controller plugged in in the browser moves the frame, turns and locks', async () => {
  await gamepad('plug in');
  await logSays('Game controller 0 connected: Standard Gamepad');
  const pressings = [
    // The frame shows on the source, which is always a tile.
    [padRight, 'shows the frame', (before, g) => g.cursor !== undefined],
    [padA, 'turns the framed tile', (before, g) => g.rotations === before.rotations + 1],
    [padX, 'locks it', (before, g) => g.locks === before.locks + 1],
    [padX, 'unlocks it', (before, g) => g.locks === before.locks - 1],
    [padRight, 'moves the frame', (before, g) => g.cursor && g.cursor.join() !== before.cursor.join()],
  ];
  for (const [button, action, done] of pressings) {
    const before = await probe();
    await gamepad([button, true]);
    await until(`pad button ${button} ${action}`, (g) => done(before, g), 5000);
    await gamepad([button, false]);
    await page.waitForTimeout(100);
  }
  await gamepad('pull out');
  await logSays('Game controller 0 disconnected');
  // A fresh level for the tests after, with no turn counted.
  await page.keyboard.press('Space');
  await until('a new level', (g) => g.top === 'playing' && g.rotations === 0 && g.cursor === undefined, 5000);
});

test('a level played by clicks reaches the tally and the name entry', async () => {
  let game = await probe();
  let clicks = 0;
  // One click per tile and round, each round longer than a quarter turn.
  for (let round = 0; round < 8 && game.top === 'playing' && game.tiles.length > 0; round++) {
    for (const [x, y] of game.tiles) {
      await click({ x, y });
      clicks++;
    }
    await page.waitForTimeout(500);
    game = await probe();
  }
  const tally = await until('the tally', (g) => g.top === 'tally', 10000);
  assert.equal(tally.rotations, clicks);
  await shot('tally');
  // The tally counts up to the level's score (the saved record shows it), then the name entry.
  await until('the name entry', (g) => g.top === 'entry', 30000);
});

// Typed as a player with a German or Danish keyboard would: the letters come from the browser's
// text input (the key of "ü" names no letter a US layout knows), the space from the Space key.
const playerName = 'J\u00fcrgen \u00d8';

// A key of a layout beyond the US one, as Chromium's input reports it: down, typing its text, and
// up (Playwright's keyboard knows only the US layout's keys).
async function pressLayoutKey(text, code, keyCode) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: text, code, windowsVirtualKeyCode: keyCode,
                                             text, unmodifiedText: text });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: text, code, windowsVirtualKeyCode: keyCode });
  await cdp.detach();
}

test('a name with letters beyond ASCII is typed, saved into the browser\'s storage and survives a reload',
     async () => {
  assert.equal((await probe()).entryName, '');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyJ');
  await page.keyboard.up('Shift');
  await pressLayoutKey('\u00fc', 'BracketLeft', 186);
  for (const key of ['KeyR', 'KeyG', 'KeyE', 'KeyN', 'Space']) await page.keyboard.press(key);
  await pressLayoutKey('\u00d8', 'Quote', 222);
  await until('the name typed', (g) => g.entryName === playerName);
  await shot('name-entry');
  await page.keyboard.press('Enter');
  await until('the hiscore screen', (g) => g.screen === 'hiscores');
  await storageIdle();
  const saved = await readFile('/persistent/hiscores/hiscore.xml');
  const record = saved.split('<Record').find((element) => element.includes(`name="${playerName}"`));
  assert.ok(record, saved);
  assert.ok(Number(/ score="(\d+)"/.exec(record)[1]) > 0, record);

  await page.reload();
  await until('the menu after the reload', (game) => game.screen === 'menu', 60000);
  assert.equal(await readFile('/persistent/hiscores/hiscore.xml'), saved);
  await click(menuHiscores);
  await until('the hiscore screen', (g) => g.screen === 'hiscores');
  await page.waitForTimeout(1500);
  const table = await shot('hiscores-after-reload');
  assert.ok(table.lit > 0.05, `hiscores: ${JSON.stringify(table)}`);
});

// Each exchange is a fetch of its own (the browser's preflight and the post, each on a connection
// of its own, as the server closes every one): repeated, a failure that comes once in many
// exchanges shows here, with the reason the page printed.
const exchanges = 100;

test('exchanges with the hiscore server complete through fetch, time after time', async () => {
  const failures = [];
  for (let i = 0; i < exchanges; i++) {
    const printed = await page.evaluate(() => document.getElementById('output').textContent.length);
    const before = (await probe()).fetches;
    await click(hiscoreSync);
    const done = await until(`the end of exchange ${i + 1}`, (g) => g.fetches > before && g.syncRunning === false,
                             20000);
    if (done.syncStatus !== 'SYNCHRONIZATION COMPLETE.') {
      const output = await page.evaluate(() => document.getElementById('output').textContent);
      failures.push(`exchange ${i + 1}: ${done.syncStatus} ${output.slice(printed).trim()}`);
    }
  }
  assert.deepEqual(failures, [], `${failures.length} of ${exchanges} exchanges failed; the settings: ` +
                   (await readFile('/persistent/settings/HiScoreSync.xml')));
  // The server registered the result and sent it back in the global table; both files keep it.
  await page.waitForTimeout(500);
  await storageIdle();
  const global = await readFile('/persistent/hiscores/hiscore_global.xml');
  assert.ok(global.includes(`name="${playerName}"`), global);
  const local = await readFile('/persistent/hiscores/hiscore.xml');
  assert.match(local, /client_guid="[0-9a-f]{32}"/);
  await shot('hiscores-exchanged');
});

test('the menu\'s exit ends the game with its orderly shutdown, and the page says so', async () => {
  await click(hiscoreMenu);
  await until('the menu', (g) => g.screen === 'menu');
  await click(menuExit);
  await page.waitForFunction(() => !document.getElementById('ended').hidden, null, { timeout: 10000 });
  assert.equal((await probe()).screen, 'none');
  // The shutdown closed the log, which ends with its tally of errors.
  const log = await readFile('/tmp/log/gamelog.log');
  assert.match(log, /Errors:0 {3}Warnings:0 {3}$/);
});

// A phone, through Chromium's touch emulation: the page fits the screen in portrait and in
// landscape with the picture's shape kept, neither scrolls nor zooms under the fingers, and an
// easy level is solved by taps and held presses alone (a drag turns nothing, a tap of two fingers
// locks and unlocks). The phone's screenshots are kept beside the others.
const phonePortrait = { width: 390, height: 844 };
const phoneLandscape = { width: 844, height: 390 };
const holdMs = 700;

// Where a pixel of the game's picture is on the phone's page.
async function onCanvas(phone, at) {
  const box = await phone.locator('#canvas').boundingBox();
  return { x: box.x + ((at.x + 0.5) * box.width) / picture.width,
           y: box.y + ((at.y + 0.5) * box.height) / picture.height };
}

// The fingers as the touch screen reports them, through the phone's session of the browser's
// protocol (which follows the fingers from one call to the next): each step the points down after
// it (none: all lifted), with a pause in milliseconds after it.
async function touch(phone, steps) {
  phone.touchSession = phone.touchSession || await phone.context().newCDPSession(phone);
  for (const [type, points, pause] of steps) {
    await phone.touchSession.send('Input.dispatchTouchEvent',
                                  { type, touchPoints: points.map((p, id) => ({ ...p, id })) });
    if (pause) await phone.waitForTimeout(pause);
  }
}

// How the page sits on the phone's screen: the canvas within the viewport with the picture's
// shape, nothing to scroll, no zoom, and the fingers kept from the browser's own gestures.
async function phoneLayout(phone) {
  return phone.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const style = getComputedStyle(canvas);
    return {
      viewport: { width: innerWidth, height: innerHeight },
      canvas: { x: box.x, y: box.y, width: box.width, height: box.height },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      scrolled: [scrollX, scrollY],
      zoom: visualViewport.scale,
      viewportMeta: document.querySelector('meta[name="viewport"]').content,
      touchAction: style.touchAction,
      overscroll: getComputedStyle(document.documentElement).overscrollBehavior,
    };
  });
}

function assertFitsThePhone(shown, orientation) {
  const where = `${orientation}: ${JSON.stringify(shown)}`;
  assert.ok(Math.abs(shown.canvas.width / shown.canvas.height - 4 / 3) < 0.01, where);
  assert.ok(shown.canvas.x >= 0 && shown.canvas.y >= 0, where);
  assert.ok(shown.canvas.x + shown.canvas.width <= shown.viewport.width + 0.5, where);
  assert.ok(shown.canvas.y + shown.canvas.height <= shown.viewport.height + 0.5, where);
  // As large as the screen allows across (portrait) or as the footer leaves (landscape).
  assert.ok(shown.canvas.width >= shown.viewport.width - 1 || shown.canvas.height >= shown.viewport.height / 2,
            where);
  assert.ok(shown.scroll.width <= shown.viewport.width && shown.scroll.height <= shown.viewport.height, where);
  assert.deepEqual(shown.scrolled, [0, 0], where);
  assert.equal(shown.zoom, 1, where);
  assert.match(shown.viewportMeta, /user-scalable=no/, where);
  assert.equal(shown.touchAction, 'none', where);
  assert.equal(shown.overscroll, 'none', where);
}

test('on a phone the page fits the screen and an easy level is solved by taps and held presses', async () => {
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: phonePortrait,
                                             deviceScaleFactor: 2 });
  try {
    const phone = await context.newPage();
    phone.on('pageerror', (error) => console.log('phone page error:', error.message));
    await phone.goto(pageUrl);
    await until('the menu on the phone', (g) => g.screen === 'menu', 60000, phone);
    await phone.waitForTimeout(1000);
    assertFitsThePhone(await phoneLayout(phone), 'portrait');
    await phone.screenshot({ path: path.join(shots, 'phone-portrait.png') });

    const tap = async (at) => { const p = await onCanvas(phone, at); await phone.touchscreen.tap(p.x, p.y); };
    // A held press counts while the finger is still down: the tile turns then, before the lift.
    const hold = async (at) => {
      const before = (await probe(phone)).rotations;
      await touch(phone, [['touchStart', [await onCanvas(phone, at)], holdMs]]);
      const held = (await probe(phone)).rotations;
      await touch(phone, [['touchEnd', []]]);
      assert.equal(held, before + 1, 'the held press did not count before the lift');
    };
    await tap(menuEasy);
    let game = await until('a level on the phone', (g) => g.screen === 'game' && g.top === 'playing', 30000, phone);
    // The first tap let the sound start.
    await phone.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext.state === 'running', null,
                                { timeout: 5000 });

    // A drag, however long, turns nothing and leaves the page where it was.
    const [x, y] = game.tiles[0];
    const from = await onCanvas(phone, { x, y });
    await touch(phone, [['touchStart', [from], 100], ['touchMove', [{ x: from.x + 40, y: from.y + 60 }], holdMs],
                        ['touchEnd', []]]);
    await phone.waitForTimeout(300);
    game = await probe(phone);
    assert.equal(game.rotations, 0, 'a drag turned a tile');
    assertFitsThePhone(await phoneLayout(phone), 'portrait, after a drag');

    // Two fingers tapped together lock the tile under the first; a locked tile does not turn.
    const other = await onCanvas(phone, { x: x + 64, y });
    for (const locks of [1, 0]) {
      await touch(phone, [['touchStart', [from, other], 80], ['touchEnd', []]]);
      await until(`${locks ? 'a lock' : 'the unlock'} by two fingers`, (g) => g.locks === locks, 5000, phone);
      if (locks) {
        await tap({ x, y });
        await phone.waitForTimeout(300);
        assert.equal((await probe(phone)).rotations, 0, 'a locked tile turned');
      }
    }

    // Three turns one way are one the other way: a held press (the first tile's is held whatever
    // it needs, so a level that needs no three turns still has one).
    let taps = 0;
    let holds = 0;
    for (let round = 0; round < 8 && game.top === 'playing' && game.tiles.length > 0; round++) {
      for (const [tx, ty, clicks] of game.tiles) {
        if (clicks === 3 || holds === 0) {
          await hold({ x: tx, y: ty });
          holds++;
        } else {
          await tap({ x: tx, y: ty });
          taps++;
        }
      }
      await phone.waitForTimeout(500);
      game = await probe(phone);
    }
    assert.ok(holds > 0 && taps > 0, `${taps} taps, ${holds} held presses`);
    const tally = await until('the tally on the phone', (g) => g.top === 'tally', 10000, phone);
    assert.equal(tally.rotations, taps + holds);

    await phone.setViewportSize(phoneLandscape);
    await phone.waitForTimeout(500);
    assertFitsThePhone(await phoneLayout(phone), 'landscape');
    await phone.screenshot({ path: path.join(shots, 'phone-landscape.png') });
  } finally {
    await context.close();
  }
});
