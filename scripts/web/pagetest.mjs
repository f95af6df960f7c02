// The page in headless Chromium, as a pupil uses it: a lesson from a link,
// the keyboard, the windows, a download, a bad lesson, every example; then
// the figures of the note (times, responsiveness, memory).
//   node pagetest.mjs BASE_URL DOWNLOAD_FOLDER SCREENSHOT_FOLDER
// BASE_URL serves the built folder with test/ beside index.html (a seeded
// Buri lesson and the figures' lessons, written by scripts/web/test).
import puppeteer from "puppeteer-core";
import { createHash } from "node:crypto";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

const [base, downloads, shots] = process.argv.slice(2);
const seededCsv = "e9beb91e5b6b1027bc0df4b0475ea8b122c053568aa465cf08bcba1b2fcc6925";
const failures = [];
const figures = {};
const check = (ok, what) => {
  console.log((ok ? "ok    " : "ÉCHEC ") + what);
  if (!ok)
    failures.push(what);
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  defaultViewport: { width: 1024, height: 768 },
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--lang=fr-FR", "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--disable-quic", "--window-size=1024,768"],
});

async function openPage(query, viewport = { width: 1024, height: 768 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.setExtraHTTPHeaders({ "Accept-Language": "fr-FR,fr" });
  page.on("pageerror", (error) => console.log("  erreur de la page : " + error.message));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  const started = Date.now();
  await page.goto(base + "/" + query);
  return { page, started };
}

const textOf = (page) => page.evaluate(() => {
  const module = window.qtLoader && window.qtLoader.module();
  return module && module._braluneTextOfPage ? module.UTF8ToString(module._braluneTextOfPage()) : "";
});

async function waitForText(page, wanted, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let text = "";
  while (Date.now() < end) {
    text = await textOf(page);
    if (typeof wanted === "function" ? wanted(text) : text.includes(wanted))
      return text;
    await sleep(100);
  }
  return null;
}

// The graph described in words once a launch has drawn its curves.
const launched = (text) => text.includes("Dernière courbe") && !text.includes("Calcul des populations");

async function key(page, ...keys) {
  for (const k of keys.slice(0, -1))
    await page.keyboard.down(k);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const k of keys.slice(0, -1).reverse())
    await page.keyboard.up(k);
  await sleep(150);
}

function newDownload(before, suffix) {
  return readdirSync(downloads).find((name) => name.endsWith(suffix) && !before.includes(name));
}

// 1. Buri from a link: the consigne, the launch's curves and tally.
{
  const { page, started } = await openPage("?lecon=exemples/01-buri.bralune");
  const shown = await waitForText(page, "L'expérience de Buri (1956)");
  figures.firstFrameMs = Date.now() - started;
  check(shown !== null, "le lien ?lecon= ouvre la leçon de Buri et montre sa consigne");
  const text = await waitForText(page, (t) => launched(t) && t.includes("Sur 107 populations"));
  check(text !== null, "le lancement de la leçon dessine les 107 populations et leur bilan");
  await page.screenshot({ path: join(shots, "buri-1024x768.png") });
  if (text)
    console.log(text.split("\n").filter((l) => /^(Dernière courbe|Sur 107)/.test(l)).join("\n"));

  // 2. The keyboard alone: a new launch, then the other window.
  await page.click("canvas").catch(() => {});
  const before = await textOf(page);
  await key(page, "Control", "Enter");
  const again = await waitForText(page, (t) => t !== before && launched(t), 60000);
  check(again !== null, "Ctrl+Entrée relance la simulation");
  await key(page, "Alt", "f");
  await key(page, "ArrowRight");
  await key(page, "ArrowRight");
  await key(page, "ArrowDown");
  await key(page, "Enter");
  check(await waitForText(page, "Sélection naturelle", 20000) !== null,
        "le menu Fenêtre, au clavier, passe à la sélection naturelle");
  await page.screenshot({ path: join(shots, "selection-1024x768.png") });
  await page.close();
}

// 3. A seeded lesson: the CSV downloaded is the desktop's, byte for byte.
{
  const { page } = await openPage("?lecon=test/buri-4821.bralune");
  check(await waitForText(page, (t) => launched(t) && t.includes("Sur 107 populations")) !== null,
        "la leçon de Buri à graine 4821 se lance");
  await page.click("canvas").catch(() => {});
  const before = readdirSync(downloads);
  await key(page, "Control", "e");
  let name;
  for (let i = 0; i < 100 && !name; ++i) {
    await sleep(100);
    name = newDownload(before, ".csv");
  }
  check(name !== undefined, "Ctrl+E télécharge les courbes en CSV");
  if (name) {
    const sum = createHash("sha256").update(readFileSync(join(downloads, name))).digest("hex");
    check(sum === seededCsv, "le CSV téléchargé est celui du bureau (sha256 " + sum.slice(0, 8) + "…)");
  }
  await page.close();
}

// 3b. Who leaves descendants: Ctrl+I opens the individuals, the arrows step,
// Alt+R follows the lines, and the page says the figures in words.
{
  const { page } = await openPage("?lecon=exemples/14-qui-aura-des-descendants.bralune");
  check(await waitForText(page, (t) => launched(t) && t.includes("Qui aura des descendants")) !== null,
        "l'exemple « Qui aura des descendants ? » se lance");
  await page.click("canvas").catch(() => {});
  const asked = Date.now();
  await key(page, "Control", "i");
  const opened = await waitForText(page, "Génération 0 vers 1. Parents selon les copies", 20000);
  figures.individualsOpenMs = Date.now() - asked;
  check(opened !== null && opened.includes("1 avec 0 (sans descendant)"),
        "Ctrl+I ouvre les individus de la graine 123, décrits en mots");
  for (let i = 0; i < 3; ++i)
    await key(page, "ArrowRight");
  check(await waitForText(page, "Génération 3 vers 4", 5000) !== null, "les flèches changent de génération");
  await page.screenshot({ path: join(shots, "individus-1024x768.png") });
  await key(page, "End");
  await key(page, "Alt", "r");
  check(await waitForText(page, "la génération 30 descend de 1 des 20 gènes", 5000) !== null,
        "Alt+R remonte les lignées jusqu'à un seul gène de la génération 0");
  await sleep(1500);  // the region is told once a second
  const told = await page.$eval("#pour-lecteur", (region) => region.textContent);
  check(told.includes("Individus, génération 29 vers 30"), "la page redit la vue des individus pour un lecteur d'écran");
  await page.close();
}

// 4. A lesson that does not exist: the usual French message.
{
  const { page } = await openPage("?lecon=exemples/absente.bralune");
  const text = await waitForText(page, "n'a pas pu être ouvert", 60000);
  check(text !== null, "une leçon absente donne le message habituel");
  await page.screenshot({ path: join(shots, "lecon-absente.png") });
  await page.close();
}

// 5. Every example, from its link, on a tablet-sized page.
for (const example of readdirSync(process.argv[5] || ".").filter((n) => n.endsWith(".bralune")).sort()) {
  const lesson = JSON.parse(readFileSync(join(process.argv[5], example), "utf8"));
  const { page } = await openPage("?lecon=exemples/" + example, { width: 1280, height: 800 });
  let text = await waitForText(page, lesson.titre, 60000);
  if (text && lesson.lancer)
    text = await waitForText(page, launched, 120000);
  check(text !== null && !/n'a pas pu être ouvert|Erreur/.test(text), "l'exemple " + example + " s'ouvre"
        + (lesson.lancer ? " et se lance" : ""));
  if (example.startsWith("01"))
    await page.screenshot({ path: join(shots, "buri-tablette.png") });
  await page.close();
}

// 6. The figures: a large launch's time and the longest the page stops
// answering during it (a timer every 10 ms notes its gaps), then the tab's
// memory over ten launches of 1000 populations and twenty window switches.
async function timedLaunch(page) {
  await page.evaluate(() => {
    window.gaps = { last: performance.now(), longest: 0 };
    window.gapTimer = setInterval(() => {
      const now = performance.now();
      window.gaps.longest = Math.max(window.gaps.longest, now - window.gaps.last);
      window.gaps.last = now;
    }, 10);
  });
  const before = await textOf(page);
  const started = Date.now();
  await key(page, "Control", "Enter");
  const done = await waitForText(page, (t) => t !== before && launched(t), 600000);
  const ms = Date.now() - started;
  const longest = await page.evaluate(() => { clearInterval(window.gapTimer); return window.gaps.longest; });
  return { ms: done ? ms : null, longestGapMs: Math.round(longest) };
}
for (const size of ["10000", "10000000"]) {
  const { page } = await openPage("?lecon=test/grand-" + size + ".bralune");
  await waitForText(page, "L'expérience de Buri (1956)");
  await sleep(1000);
  await page.click("canvas").catch(() => {});
  figures["launch" + size] = await timedLaunch(page);
  check(figures["launch" + size].ms !== null, "1000 populations, 200 générations, N = " + size + " : le lancement aboutit");
  console.log("  " + JSON.stringify(figures["launch" + size]));
  await page.close();
}
{
  const { page } = await openPage("?lecon=test/mille.bralune");
  await waitForText(page, "L'expérience de Buri (1956)");
  await page.click("canvas").catch(() => {});
  const memory = () => page.evaluate(() => ({
    wasm: window.qtLoader.module().HEAP8.length,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  figures.memory = [await memory()];
  for (let round = 0; round < 10; ++round) {
    const before = await textOf(page);
    await key(page, "Control", "Enter");
    await waitForText(page, (t) => t !== before && launched(t), 30000);
    // Two switches a round: to the selection window and back.
    for (const item of [["ArrowDown"], ["ArrowDown", "ArrowDown"]]) {
      await key(page, "Alt", "f");
      await key(page, "ArrowRight");
      await key(page, "ArrowRight");
      for (const k of item)
        await key(page, k);
      await key(page, "Enter");
      await sleep(400);
    }
    figures.memory.push(await memory());
    console.log("  mémoire après " + (round + 1) + " lancements : " + JSON.stringify(figures.memory[round + 1]));
  }
  await page.close();
}

console.log("FIGURES " + JSON.stringify(figures));
await browser.close();
if (failures.length) {
  console.log(failures.length + " échec(s)");
  process.exit(1);
}
