// The browser build played in Chromium: the page as a player gets it, a new player's first level
// tapped through the page's touch events, a level lost on a full tray, progress that survives a
// reload and a tab closed mid-level, a hidden tab, a level lost on both shapes of screen, a phone
// turned mid-level with its notch and home bar. Every screen a test reaches is kept as a picture
// in build/web/artefacts.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Game, desktop, launchBrowser, newContext, phone, serve } from "./harness.mjs";

const kPlay = "UIManager/UISelectedLevel/Mask/BG/Btn_PlayNew";
const kResult = "UIManager/UICloseAnAccount/Mask/BG/";
const kOver = 3;

let server, browser;
before(async () => {
  server = await serve();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function toLevelSelect(game) {
  return game.until((s) => game.panels(s).includes("UISelectedLevel") && !game.panels(s).includes("UILoading"), 10);
}

// Taps the item the guide points at (the first left on the board), until the board is clear.
async function winGuidedLevel(game) {
  for (let pick = 0; pick < 9; ++pick) {
    const state = await game.state();
    const item = state.board.residueItems[0];
    assert.ok(item, `pick ${pick}: an item to tap`);
    await game.tap(item.x, item.y);
    await game.tick(1.2);
  }
  return game.until((s) => s.board.live === 0 && game.panels(s).includes("UICloseAnAccount"), 5);
}

// Fills the tray with kinds it holds none of: never a third of one.
async function loseOnAFullTray(game) {
  for (let step = 0; step < 40; ++step) {
    const state = await game.state();
    if (state.gameState === kOver) return state;
    const inTray = new Set(state.level.tray);
    const item = state.board.residueItems.find((i) => i.top && !i.overUi && !inTray.has(i.kind));
    assert.ok(item, "an item of a kind the tray lacks lies on top, free of the interface");
    await game.tap(item.x, item.y);
    await game.tick(0.5);
  }
  assert.fail("the level was not lost");
}

describe("the page", () => {
  test("a first visit loads, starts at the level select, and a later visit loads from the cache", async () => {
    const context = await newContext(browser, server, phone);
    const before = server.sent.bytes;
    const game = await Game.open(context);
    const firstLoad = server.sent.bytes - before;
    assert.ok(firstLoad < 15 * 1024 * 1024, `first load ${firstLoad} bytes, at most 15 MB`);
    const select = await toLevelSelect(game);
    assert.equal(select.gameState, 0);
    await game.screenshot("level-select-390x844");

    const again = server.sent.bytes;
    await game.page.reload();
    await game.page.evaluate(() => window.heaptrio.ready);
    const secondLoad = server.sent.bytes - again;
    assert.ok(secondLoad < 64 * 1024, `a later visit sent ${secondLoad} bytes: only the page itself`);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test("a second tab of the game says the game is open elsewhere, and starts once that one closes", async () => {
    const context = await newContext(browser, server, phone);
    const first = await Game.open(context);
    const second = await context.newPage();
    await second.goto(server.url + "/?drive");
    await second.waitForFunction(() => document.getElementById("loading").classList.contains("failed"));
    assert.match(await second.textContent("#status"), /already open in another tab/);
    await first.page.close();
    await second.reload();
    await second.waitForFunction(() => window.heaptrio);
    await second.evaluate(() => window.heaptrio.ready);
    await context.close();
  });

  test("a page that cannot run says so instead of loading", async () => {
    const context = await newContext(browser, server, phone);
    const page = await context.newPage();
    await page.addInitScript(() => { delete window.WebGL2RenderingContext; });
    await page.goto(server.url + "/");
    await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"));
    assert.match(await page.textContent("#status"), /no WebGL 2/);
    await context.close();
  });
});

describe("playing in the page", () => {
  test("a new player wins the guided level by touch; a reload and a tab closed mid-level keep coins and level", async () => {
    const context = await newContext(browser, server, phone);
    const game = await Game.open(context);
    await toLevelSelect(game);
    await game.send({ cmd: "set_pref", key: "PibbleGame_gold", float: 1234 });  // coins from a test panel
    await game.send({ cmd: "click", path: kPlay });
    const level = await game.until((s) => s.gameState === 1 && s.board.live === 9, 5);
    assert.equal(level.board.live, 9, "the guided level is three kinds, three each");
    await game.tick(2);  // the items land and the guide points
    await game.screenshot("guided-level-390x844");

    const won = await winGuidedLevel(game);
    await game.screenshot("guided-level-won-390x844");
    const coins = won.stored.PibbleGame_gold;
    assert.ok(coins >= 1234, "coins are kept through the level");
    assert.equal(won.stored.PibbleGame_CurrentGameCount, 1, "the won level is counted");
    assert.equal((await game.send({ cmd: "get_pref", key: "PibbleGame_NewHandStr" })).string, "[]");
    assert.equal(await game.page.evaluate(() => window.heaptrio.saved()), true);

    await game.page.reload();
    await game.page.evaluate(() => window.heaptrio.ready);
    const reloaded = await toLevelSelect(game);
    assert.equal(reloaded.stored.PibbleGame_gold, coins);
    assert.equal(reloaded.stored.PibbleGame_CurrentGameCount, 1);
    assert.equal(reloaded.stored.PibbleGame_MaxScore, won.stored.PibbleGame_MaxScore);
    assert.equal(reloaded.stored.PibbleGame_NewHandStr ?? "[]", "[]");

    // The next level, and the tab closed in the middle of it.
    await game.send({ cmd: "click", path: kPlay });
    await game.until((s) => s.gameState === 1 && s.board.residue > 0, 5);
    await game.tick(2);  // the heap settles
    const next = await game.state();
    assert.ok(next.board.live > 9, "the next level is a real one");
    const stored = next.stored;
    assert.equal(await game.page.evaluate(() => window.heaptrio.saved()), true);
    const picked = next.board.residueItems.find((i) => i.top);
    await game.tap(picked.x, picked.y);
    await game.tick(1);
    assert.equal((await game.state()).level.tray.length, 1, "one item picked");
    await game.page.close();

    const reopened = await Game.open(context);
    const back = await toLevelSelect(reopened);
    assert.equal(back.stored.PibbleGame_gold, stored.PibbleGame_gold);
    assert.equal(back.stored.PibbleGame_CurrentMaxLevel, stored.PibbleGame_CurrentMaxLevel);
    assert.equal(back.stored.PibbleGame_CurrentGameCount, stored.PibbleGame_CurrentGameCount);
    assert.deepEqual([...game.errors, ...reopened.errors], []);
    await context.close();
  });

  // The landscape screen lays the interface around the heap, so taps reach it there too.
  for (const [shape, options] of [["390x844", phone], ["1600x900", desktop]]) {
    test(`a level is lost on a full tray at ${shape}`, async () => {
      const context = await newContext(browser, server, options);
      const game = await Game.open(context);
      const select = await toLevelSelect(game);
      assert.equal(select.gameState, 0);
      if (options === desktop) await game.screenshot("level-select-" + shape);
      // A player past the guided level.
      await game.send({ cmd: "set_pref", key: "PibbleGame_NewHandStr", string: "[]" });
      await game.send({ cmd: "click", path: kPlay });
      await game.until((s) => s.gameState === 1 && s.board.residue > 0, 5);
      await game.tick(2);  // the heap settles
      await game.screenshot("level-" + shape);
      const lost = await loseOnAFullTray(game);
      assert.equal(lost.level.tray.length, 7);
      await game.until((s) => game.panels(s).includes("UICloseAnAccount"), 5);
      await game.tick(1);  // the result pops in
      const fail = await game.send({ cmd: "ui", path: kResult + "GO_Fail" });
      assert.deepEqual(fail.elements.filter((e) => e.fits === false).map((e) => e.path), [], "every text of the result fits");
      await game.screenshot("level-lost-" + shape);
      assert.deepEqual(game.errors, []);
      await context.close();
    });
  }

  // The page's size, its safe-area insets (a notch, a home bar) and its pixel ratio as the
  // browser gives them, each changed in the middle of a level; the player picks on after each.
  test("turning the phone mid-level: size, safe area and pixel ratio reach the game, and play goes on", async () => {
    const context = await newContext(browser, server, phone);
    const game = await Game.open(context);
    const cdp = await context.newCDPSession(game.page);
    const insets = (top, bottom, left, right) =>
      cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top, bottom, left, right } });
    await insets(47, 34, 0, 0);
    await toLevelSelect(game);
    await game.send({ cmd: "set_pref", key: "PibbleGame_NewHandStr", string: "[]" });
    await game.send({ cmd: "click", path: kPlay });
    await game.until((s) => s.gameState === 1 && s.board.residue > 0, 5);
    await game.tick(2);  // the heap settles
    const canvasSize = () => game.page.evaluate(() => [document.getElementById("canvas").width,
                                                      document.getElementById("canvas").height]);
    const screen = async () => (await game.send({ cmd: "ui", path: "UIManager" })).screen;
    // A free item on top of a kind the tray lacks: the tray grows by one, whatever the heap's turn.
    const free = (state) => state.board.residueItems.find((i) => i.top && !i.overUi && !state.level.tray.includes(i.kind));
    // Picks one through the page's touch events; the tray takes it.
    const pick = async (where) => {
      const state = await game.state();
      const [w, h] = await canvasSize();
      for (const i of state.board.residueItems)
        assert.ok(i.x >= 0 && i.x <= w && i.y >= 0 && i.y <= h, `${where}: item at ${i.x},${i.y} off the ${w}x${h} screen`);
      const item = free(state);
      assert.ok(item, `${where}: an item in reach`);
      await game.tap(item.x, item.y);
      await game.tick(1);
      const tray = (await game.state()).level.tray;
      assert.equal(tray.length, state.level.tray.length + 1, `${where}: the tray took the item`);
      await game.screenshot("level-" + where);
    };

    assert.deepEqual(await screen(), { w: 390, h: 844, safe: [0, 34, 390, 844 - 47 - 34] });
    await pick("notched-390x844");

    // Turned: the notch moves to a side, the home bar stays at the bottom.
    await game.page.setViewportSize({ width: 844, height: 390 });
    await insets(0, 21, 47, 47);
    await game.tick(0.5);
    assert.deepEqual(await canvasSize(), [844, 390]);
    assert.deepEqual(await screen(), { w: 844, h: 390, safe: [47, 21, 844 - 94, 390 - 21] });
    await pick("turned-844x390");

    // A denser screen (the page zoomed, or moved to another display): twice the pixels per CSS pixel.
    await cdp.send("Emulation.setDeviceMetricsOverride", { width: 844, height: 390, deviceScaleFactor: 2, mobile: true });
    await game.tick(0.5);
    assert.deepEqual(await canvasSize(), [1688, 780]);
    assert.deepEqual(await screen(), { w: 1688, h: 780, safe: [94, 42, 1688 - 188, 780 - 42] });
    await pick("dense-1688x780");

    // Back upright, no insets, one pixel per CSS pixel; a mouse picks as a finger does.
    await cdp.send("Emulation.clearDeviceMetricsOverride");
    await game.page.setViewportSize({ width: 390, height: 844 });
    await insets(0, 0, 0, 0);
    await game.tick(0.5);
    assert.deepEqual(await screen(), { w: 390, h: 844, safe: [0, 0, 390, 844] });
    const state = await game.state();
    const item = free(state);
    await game.page.mouse.click(item.x, 844 - item.y);
    await game.tick(1);
    assert.equal((await game.state()).level.tray.length, state.level.tray.length + 1, "the mouse picked");
    assert.equal((await game.state()).gameState, 1, "the level runs on");

    // A size asked for in pixels (the drive's resize) at a pixel ratio of 2 gives those pixels.
    await cdp.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
    const resized = await game.send({ cmd: "resize", w: 600, h: 1000 });
    assert.deepEqual([resized.w, resized.h], [600, 1000]);
    assert.deepEqual(await canvasSize(), [600, 1000]);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test("the test panel's password field takes a phone's on-screen keyboard", async () => {
    const context = await newContext(browser, server, phone);
    const game = await Game.open(context, "drive&seed=7&test-panel");
    await toLevelSelect(game);
    const field = "UIManager/UITest/Mask/BG/Go_Verify/Body/InputField_MiMa";
    const shown = async () => (await game.send({ cmd: "ui", path: field + "/Text" })).elements[0].text;
    const focused = () => game.page.evaluate(() => document.activeElement.tagName === "INPUT" && document.activeElement.type);
    assert.equal(await focused(), false);
    await game.send({ cmd: "click", path: field });
    await game.tick(0.1);
    assert.equal(await focused(), "password", "a hidden password element has the focus: the keyboard comes up");

    // An on-screen keyboard sends text as the element's input events, without key events; its
    // Backspace takes the element's own character.
    await game.page.keyboard.insertText("mivq");
    await game.tick(0.1);
    assert.equal(await shown(), "••••");
    await game.page.evaluate(() => {
      document.activeElement.value = "";
      document.activeElement.dispatchEvent(new InputEvent("input", { inputType: "deleteContentBackward" }));
    });
    await game.page.keyboard.insertText("qor");
    await game.tick(0.1);
    assert.equal(await shown(), "••••••", "miv and qor");
    await game.page.keyboard.press("Backspace");  // a keyboard that sends keys
    await game.tick(0.05);
    assert.equal(await shown(), "•••••");
    await game.page.keyboard.press("r");
    await game.page.keyboard.press("Enter");
    await game.tick(0.5);
    assert.ok((await game.send({ cmd: "ui", path: "UIManager/UITest/Mask/BG/Go_Operation" })).elements.length > 0,
              "the right password opens the panel");
    assert.equal(await focused(), false, "the keyboard goes with the edit");
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test("sound waits for the first touch, and a hidden tab stops the game and its sound", async () => {
    const context = await newContext(browser, server, phone);
    const game = await Game.open(context, "seed=7");
    const page = game.page;
    const frames = () => page.evaluate(() => window.heaptrio.frames());
    await page.waitForFunction(() => window.heaptrio.frames() > 10);
    assert.equal(await page.evaluate(() => window.heaptrio.sound()), "suspended");
    await page.touchscreen.tap(195, 700);
    await page.waitForFunction(() => window.heaptrio.sound() === "running");

    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => window.heaptrio.sound() === "suspended");
    const held = await frames();
    await page.waitForTimeout(500);
    assert.equal(await frames(), held, "no frame runs while the tab is hidden");

    await setHidden(false);
    await page.waitForFunction((n) => window.heaptrio.frames() > n + 5, held);
    await page.waitForFunction(() => window.heaptrio.sound() === "running");
    assert.deepEqual(game.errors, []);
    await context.close();
  });
});
