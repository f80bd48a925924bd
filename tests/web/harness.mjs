// What the browser tests share: a static server for the built page on 127.0.0.1 that counts the
// bytes it sends, Debian's Chromium driven by playwright-core, and the game in a page, played
// through its drive protocol (window.heaptrio.drive) and the page's own touch events.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { createReadStream, existsSync, mkdirSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, "../..");
export const pageDir = process.env.HEAP_WEB_PAGE ?? path.join(repository, "build/web/page");
export const artefacts = process.env.HEAP_WEB_ARTEFACTS ?? path.join(repository, "build/web/artefacts");

const types = { ".html": "text/html; charset=utf-8", ".gz": "application/gzip" };

// Serves `dir` as a plain static server does (no compression, no cache headers of its own).
export async function serve(dir = pageDir) {
  if (!existsSync(path.join(dir, "index.html"))) throw new Error(`no page in ${dir}: build it with scripts/web`);
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
                              "Content-Length": statSync(file).size });
    createReadStream(file).pipe(response);
  });
  const sent = { bytes: 0 };
  server.on("connection", (socket) => {
    const write = socket.write.bind(socket);
    socket.write = (chunk, ...rest) => {
      sent.bytes += typeof chunk === "string" ? Buffer.byteLength(chunk) : chunk.length;
      return write(chunk, ...rest);
    };
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, sent, close: () => server.close() };
}

// Chromium from $HEAP_CHROMIUM or PATH, headless, WebGL 2 through its software rasteriser.
export function launchBrowser() {
  let executablePath = process.env.HEAP_CHROMIUM;
  if (!executablePath) {
    try {
      executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
    } catch {
      throw new Error("no chromium on PATH (scripts/setup installs it) and no HEAP_CHROMIUM");
    }
  }
  return chromium.launch({
    executablePath,
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
}

export const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
export const desktop = { viewport: { width: 1600, height: 900 }, hasTouch: true };

// The game in a page of `context`, opened with the address's `query`.
export class Game {
  static async open(context, query = "drive&seed=7") {
    const page = await context.newPage();
    const game = new Game(page);
    // The browser's errors, and the game's own log lines at error level (they come as warnings).
    page.on("console", (m) => {
      if (m.type() === "error" || / \[error\] /.test(m.text())) game.errors.push(m.text());
    });
    page.on("pageerror", (e) => game.errors.push(String(e)));
    await page.goto(`${context.heapUrl}/?${query}`);
    await page.waitForFunction(() => window.heaptrio);
    await page.evaluate(() => window.heaptrio.ready);
    return game;
  }

  constructor(page) {
    this.page = page;
    this.errors = [];
  }

  async send(command) {
    const answer = JSON.parse(await this.page.evaluate((c) => window.heaptrio.drive(c), command));
    if (answer.ok !== true) throw new Error(`${JSON.stringify(command)}: ${JSON.stringify(answer)}`);
    return answer;
  }

  tick(seconds) { return this.send({ cmd: "tick", seconds }); }
  state() { return this.send({ cmd: "state" }); }
  async stored(key) { return (await this.state()).stored[key]; }
  panels(state) { return state.panels.filter((p) => p.open).map((p) => p.name); }

  // A finger's tap at a point of the game's screen (pixels, origin at the bottom left), through
  // the page's touch events, then `frames` frames for the game to see it.
  async tap(x, y, frames = 3) {
    const canvas = await this.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { scale: c.width / c.clientWidth, height: c.height };
    });
    await this.page.touchscreen.tap(x / canvas.scale, (canvas.height - y) / canvas.scale);
    return this.send({ cmd: "tick", frames });
  }

  // Ticks until `done(state)` holds, at most `seconds` of game time.
  async until(done, seconds, step = 0.25) {
    for (let t = 0; t <= seconds; t += step) {
      const state = await this.state();
      if (done(state)) return state;
      await this.tick(step);
    }
    throw new Error(`not reached in ${seconds} s of game time: ${JSON.stringify(await this.state()).slice(0, 600)}`);
  }

  async screenshot(name) {
    mkdirSync(artefacts, { recursive: true });
    const file = path.join(artefacts, name + ".png");
    await this.page.screenshot({ path: file });
    return file;
  }
}

// A new browser context (its own IndexedDB and caches) that knows the server's address. Its pages
// hold sound until a gesture resumes it, as a phone's browser does (headless Chromium lets every
// page sound at once).
export async function newContext(browser, server, options) {
  const context = await browser.newContext(options);
  context.heapUrl = server.url;
  await context.addInitScript(() => {
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(options) {
        super(options);
        this.suspend();
      }
    };
  });
  return context;
}
