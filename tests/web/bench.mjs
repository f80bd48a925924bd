// The browser build's benchmarks, in headless Chromium from a local server, against the desktop's
// Release build of the same sources on the same machine:
//   - the first load to the level select (files, start, the frames up to the level select; the
//     loading bar's own seconds of game time left out, as `heaptrio --bench startup` does) and
//     the bytes sent, for a first visit and a later one;
//   - `--bench frame` (physics and logic per frame) and `--bench build` (level build) in the page
//     and natively, with the WebAssembly-to-native ratio at 90 items.
//
//   node tests/web/bench.mjs [--native build/release/app/heaptrio] [--runs 3] [--only load|frame|build]
// Build both first: scripts/web, and cmake --build --preset release.
import { execFileSync } from "node:child_process";
import path from "node:path";
import { parseArgs } from "node:util";
import { Game, launchBrowser, newContext, phone, repository, serve } from "./harness.mjs";

const { values: options } = parseArgs({
  options: {
    native: { type: "string", default: path.join(repository, "build/release/app/heaptrio") },
    runs: { type: "string", default: "3" },
    only: { type: "string" },  // one of: load, frame, build
  },
});
const runs = Number(options.runs);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(1);

async function firstLoad(browser, server) {
  const context = await newContext(browser, server, phone);
  const before = server.sent.bytes;
  const game = await Game.open(context);
  const sent = server.sent.bytes - before;
  const timing = await game.page.evaluate(() => window.heaptrio.timing);
  // Frame by frame, each drawn, to the level select's first frame.
  let frames = 0, framesMs = 0;
  for (;;) {
    const state = await game.state();
    const open = state.panels.filter((p) => p.open).map((p) => p.name);
    if (open.includes("UISelectedLevel") && !open.includes("UILoading")) break;
    framesMs += await game.page.evaluate(() => {
      const t = performance.now();
      window.heaptrio.drive({ cmd: "tick", frames: 1 });
      return performance.now() - t;
    });
    if (++frames > 2000) throw new Error("the level select did not open");
  }
  const barSeconds = (await game.state()).time;
  const before2 = server.sent.bytes;
  await game.page.reload();
  await game.page.evaluate(() => window.heaptrio.ready);
  const again = await game.page.evaluate(() => window.heaptrio.timing);
  const sentAgain = server.sent.bytes - before2;
  await context.close();
  return { sent, fetched: timing.fetched, started: timing.started, framesMs, frames, barSeconds, sentAgain,
           startedAgain: again.started };
}

// The rows of a benchmark table by their first cell (the item count), each a list of numbers
// (a "median (min-max)" cell gives its median).
function rows(lines) {
  const table = {};
  for (const line of lines) {
    const m = line.match(/^\s*(\d+)\s+(.*)$/);
    if (!m) continue;
    table[m[1]] = m[2].replace(/\([^)]*\)/g, "").trim().split(/\s+/).map(Number);
  }
  return table;
}

async function pageBench(browser, server, name) {
  const context = await newContext(browser, server, phone);
  const page = await context.newPage();
  page.setDefaultTimeout(15 * 60 * 1000);
  await page.goto(`${server.url}/?bench=${name}&seed=7`);
  await page.waitForFunction(() => window.heaptrio);
  await page.evaluate(() => window.heaptrio.ready);
  const output = await page.evaluate(() => window.heaptrio.output);
  await context.close();
  return output;
}

function nativeBench(name) {
  return execFileSync(options.native, ["--bench", name, "--seed", "7"], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] })
    .split("\n");
}

const server = await serve();
const browser = await launchBrowser();
try {
  const wanted = (name) => !options.only || options.only === name;
  const loads = [];
  for (let i = 0; i < runs && wanted("load"); ++i) loads.push(await firstLoad(browser, server));
  const m = (key) => median(loads.map((l) => l[key]));
  if (loads.length) {
    console.log(`First load to the level select, headless Chromium from 127.0.0.1, median of ${runs}:`);
    console.log(`  files fetched             ${ms(m("fetched"))} ms  (${(m("sent") / 1048576).toFixed(2)} MB sent)`);
    console.log(`  game started              ${ms(m("started"))} ms  (compiled, store read, scene loaded)`);
    console.log(`  frames to the level select ${ms(m("framesMs"))} ms  (${m("frames")} frames; the bar's ${m("barSeconds").toFixed(1)} s of game time not counted)`);
    console.log(`  total                     ${ms(m("started") + m("framesMs"))} ms`);
    console.log(`  a later visit: started in ${ms(m("startedAgain"))} ms, ${(m("sentAgain") / 1024).toFixed(1)} KB sent`);
  }

  for (const [name, columns] of [["frame", { "settle step": 1, "idle step": 5 }], ["build", { board: 0, "level start": 3 }]]) {
    if (!wanted(name)) continue;
    const web = await pageBench(browser, server, name);
    const native = nativeBench(name);
    console.log(`\n--bench ${name} in the page:\n${web.join("\n")}`);
    console.log(`\n--bench ${name} natively:\n${native.join("\n")}`);
    const w = rows(web), n = rows(native);
    for (const [column, index] of Object.entries(columns)) {
      if (!w["90"] || !n["90"]) throw new Error(`no 90-item row in --bench ${name}`);
      const ratio = w["90"][index] / n["90"][index];
      console.log(`90 items, ${column}: WebAssembly ${w["90"][index]} ms, native ${n["90"][index]} ms: ${ratio.toFixed(2)}x`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
