// Every word the page shows follows the chosen language: a German session
// through the whole commissioning cycle, then a lighter pass in French,
// Italian and Spanish. After each step the visible text is checked against
// the host's English words (the page's word table and the host core's) and
// against every item name of the catalogue. Screenshots in $DD_SCREENSHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, servedUrl } from './support.mjs';

const ddhost = process.env.DDHOST;
const shots = process.env.DD_SCREENSHOTS || 'screenshots';
const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
let server, url, context, page, profile;

// ---- the words to look for

// The page's word table, as the page loads it.
const pageWords = new Function(`${readFileSync(join(source, 'host/web/page/words.js'), 'utf8')}; return words;`)();

// The host core's table: rows of five strings, English first, each one
// literal or several side by side.
const coreWords = (() => {
  const text = readFileSync(join(source, 'host/core/host_words.cpp'), 'utf8');
  const literal = '"(?:[^"\\\\]|\\\\.)*"';
  const joined = `(${literal}(?:\\s*${literal})*)`;
  const row = new RegExp(`\\{${Array(5).fill(joined).join('\\s*,\\s*')}\\}`, 'g');
  const said = (literals) => [...literals.matchAll(new RegExp(literal, 'g'))].map((l) => l[0].slice(1, -1)).join('');
  const rows = [...text.matchAll(row)].map((m) => ({ en: said(m[1]), de: said(m[2]), fr: said(m[3]), it: said(m[4]), es: said(m[5]) }));
  assert.ok(rows.length > 50, `the core's word table is read (${rows.length} rows)`);
  return rows;
})();

// English pieces of the host's phrases that a page in `lang` must not show:
// the text between the places, where it is a word of some length and the
// language says it differently.
function englishPieces(lang) {
  const pairs = [...Object.entries(pageWords[lang]), ...coreWords.map((w) => [w.en, w[lang]])];
  const pieces = new Set();
  for (const [english, said] of pairs) {
    if (english === said) continue;
    for (const piece of english.split(/\{\d\}|[()'“”„«»:;.…]/)) {
      const trimmed = piece.trim();
      if (trimmed.length >= 5 && /[a-z]{3}/i.test(trimmed) && !said.includes(trimmed)) pieces.add(trimmed);
    }
  }
  return [...pieces];
}

// The module's texts as a page in `lang` shows them: its section of that
// language, else the English part (the module's own words, in whatever
// language the module gives them, are no host words). From the golden dump.
const moduleTexts = (() => {
  const all = [];
  const walk = (node) => {
    if (typeof node === 'string') all.push(node);
    else if (node && typeof node === 'object') Object.values(node).forEach(walk);
  };
  walk(JSON.parse(readFileSync(join(source, 'tests/golden/dump.json'), 'utf8')));
  const shown = (text, lang) => {
    const parts = text.split(/\s*\|(de|fr|it|es|sp)\|/);
    let said = parts[0];
    for (let i = 1; i + 1 < parts.length; i += 2) {
      if (parts[i] === lang || (lang === 'es' && parts[i] === 'sp')) said = parts[i + 1];
    }
    return said.replace(/&(.)/g, '$1').trim();
  };
  const byLang = {};
  return (lang) => (byLang[lang] ||= [...new Set(all.flatMap((text) => text.split('\n').length > 1
    ? [shown(text, lang), ...shown(text, lang).split('\n').map((line) => line.trim())] : [shown(text, lang)]))]
    .filter((text) => text.length >= 3).sort((a, b) => b.length - a.length));
})();

// Every item name of the module's catalogue.
const itemNames = () => JSON.parse(execFileSync(ddhost, ['--json', 'catalogue'], { encoding: 'utf8' }))
  .items.map((item) => item.name);

let names;
const pieces = {};

// A label whose words all stand, in order, in some item's name.
function madeFromName(label) {
  const words = label.toLowerCase().split(/\s+/).filter(Boolean);
  if (words.join('').length < 4) return false;
  return names.some((name) => {
    const lowered = name.toLowerCase();
    let at = 0;
    for (const word of words) {
      at = lowered.indexOf(word, at);
      if (at < 0) return false;
      at += word.length;
    }
    return true;
  });
}

// English the page once showed whatever the language, word for word: the
// device's answers and the host's lines around them.
const knownEnglish = [/\bwrite length error\b/, /\binvalid (parameter|range|index|slot|type)\b/,
  /\baccess denied\b/, /\bended with\b/, /\bis not written\b/, /\bis running\b/, /\bfailed\b/, /\bwrite lock\b/,
  /\bno (read|write) command\b/];
// What an item's name looks like, also one the catalogue does not list.
const namePattern = /\b(phys|trans1|func1|read|write|method)_[A-Za-z0-9_]+/;

// The visible text of `where` holds no English host word and no item name.
async function checkWords(lang, step, where = page) {
  const text = await where.evaluate(() => document.body.innerText);
  pieces[lang] ||= englishPieces(lang);
  let hostText = text;
  for (const said of moduleTexts(lang)) hostText = hostText.split(said).join('\u2003');
  const english = pieces[lang].filter((piece) => new RegExp(`\\b${piece.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\b`).test(hostText));
  assert.deepEqual(english, [], `${lang}, ${step}: English host words in\n${hostText}`);
  const known = knownEnglish.filter((pattern) => pattern.test(hostText)).map(String);
  assert.deepEqual(known, [], `${lang}, ${step}: English in\n${hostText}`);
  const named = names.filter((name) => new RegExp(`(^|[^A-Za-z0-9_])${name}($|[^A-Za-z0-9_])`).test(text));
  assert.deepEqual(named, [], `${lang}, ${step}: item names in\n${text}`);
  assert.doesNotMatch(text, namePattern, `${lang}, ${step}: an item's name in\n${text}`);
  // A method's button is not named by its item's name made readable
  // ("Get Numeric Software Revision", "Pre edit Comm Param").
  const buttons = await where.evaluate(() => [...document.querySelectorAll('#content .methods button')]
    .map((b) => b.textContent.replace(/^▶\s*/, '').trim()));
  const fromNames = buttons.filter((label) => madeFromName(label));
  assert.deepEqual(fromNames, [], `${lang}, ${step}: method buttons named by item names`);
  // The dialog's button, also where the module's texts hold an "OK".
  if (where === page) assert.notEqual(await page.locator('#modal-ok').textContent(), 'OK', `${lang}, ${step}: the dialog's button`);
}

// The session's project and device in a folder of its own, apart from any
// other test's server.
let work;
async function startServer() {
  work = mkdtempSync(join(tmpdir(), 'ddhost-languages-'));
  server = spawn(ddhost, ['--project', join(work, 'p.json'), '--device-file', join(work, 'd.json'),
    'serve', '--listen', '127.0.0.1:0'], { cwd: work, stdio: ['ignore', 'pipe', 'inherit'] });
  return servedUrl(server);
}

const shot = (name, where = page) => where.screenshot({ path: join(shots, `languages-${name}.png`), fullPage: true });

before(async () => {
  assert.ok(ddhost, 'DDHOST names the ddhost binary');
  mkdirSync(shots, { recursive: true });
  names = itemNames();
  url = await startServer();
  profile = mkdtempSync(join(tmpdir(), 'ddhost-chromium-'));
  ({ context, page } = await launchChromium(profile, { width: 1280, height: 800 }));
  await page.goto(url);
  await page.getByRole('heading', { name: 'Nivaro M/S / NVX 5x/7x / PA / V1.3' }).waitFor();
});

after(async () => {
  if (context) await context.close();
  if (server) {
    const ended = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    await ended;
  }
  if (profile) rmSync(profile, { recursive: true, force: true });
  if (work) rmSync(work, { recursive: true, force: true });
});

// The language chosen, and the device's main menu shown.
async function chooseLanguage(lang, offlineWords, procedures) {
  await page.selectOption('#language', lang);
  await page.locator('#connection').filter({ hasText: offlineWords }).waitFor();
  // The navigation is built anew in the language before it is used.
  await page.locator('#nav').getByRole('button', { name: procedures, exact: true }).waitFor();
  await page.locator('#nav button').first().click();
  await page.locator('.param .editor').first().filter({ hasNotText: '…' }).waitFor();
}

// A project value set behind the server's back, as another tool would:
// the server reads the file anew for its next transaction.
function setProjectValue(name, value) {
  const file = join(work, 'p.json');
  const project = JSON.parse(readFileSync(file, 'utf8'));
  project.values[name] = value;
  writeFileSync(`${file}.test-tmp`, JSON.stringify(project, null, 2));
  renameSync(`${file}.test-tmp`, file);
}

// A download the device refuses in part: a project value outside the
// device's range (kept, as a stored file's values are) is answered with
// "invalid range". The report says so in `lang`, naming the parameter by
// its label.
async function refusedDownload(lang, failureWords, deviceWords) {
  setProjectValue('trans1_time_delay_cover', { double: 500 });
  try {
    await page.locator('#transfer-download').click();
    await page.locator('#transfer-summary').filter({ hasText: failureWords }).waitFor();
    await page.locator('#transfer-result td.error').filter({ hasText: deviceWords }).waitFor();
    await checkWords(lang, 'refused download');
    await shot(`${lang}-refused-download`);
  } finally {
    setProjectValue('trans1_time_delay_cover', { double: 2.5 });
  }
}

// The visible trend: a legend with values, a chart within its figure.
async function checkTrend(lang, width) {
  await page.setViewportSize({ width, height: 800 });
  await page.locator('#content figure.trend .uplot canvas').waitFor();
  // The legend holds values, and the chart, drawn anew for the width, stays
  // within its figure.
  const drawn = await page.waitForFunction(() => {
    const cells = [...document.querySelectorAll('#content .u-legend .u-value')];
    const figure = document.querySelector('#content figure.trend');
    const chart = figure && figure.querySelector('.uplot');
    return cells.length > 1 && cells.every((cell) => cell.textContent && cell.textContent !== '--' && cell.textContent !== '–') &&
      !!chart && chart.getBoundingClientRect().right <= figure.getBoundingClientRect().right + 0.5;
  }, undefined, { timeout: 10000 }).then(() => true, () => false);
  assert.ok(drawn, `${lang} at ${width} px: a legend without values, or a chart missing or reaching past its figure`);
  await checkWords(lang, `trend at ${width} px`);
  await shot(`${lang}-trend-${width}`);
}

async function goOnline() {
  await page.locator('#mode-online').click();
  await page.locator('#mode-online[aria-pressed="true"]').waitFor();
  await page.locator('.param .editor input, .param .editor select').first().waitFor();
}

test('a German session shows no English host word and no item name', async () => {
  await chooseLanguage('de', 'Offline: Projektwerte', 'Prozeduren');
  await checkWords('de', 'offline menu');
  await shot('de-01-offline');
  await page.getByRole('tab', { name: 'Standard Ansicht (herstellerspezifische Tabelle)' }).click();
  await page.getByRole('tab', { name: 'Erweiterter Abgleich' }).click();
  await page.locator('#edit-trans1_time_delay_cover').waitFor();
  await checkWords('de', 'calibration tab');

  // An offline edit, then a value out of range: the host's refusal is German.
  const delay = page.locator('#edit-trans1_time_delay_cover');
  await delay.fill('2,5');
  await delay.press('Enter');
  await page.locator('.param[data-name="trans1_time_delay_cover"] .mark-changed').waitFor();
  await delay.fill('500');
  await delay.press('Enter');
  const error = page.locator('.param[data-name="trans1_time_delay_cover"] .error');
  await error.filter({ hasText: 'außerhalb' }).waitFor();
  await page.locator('.param[data-name="trans1_time_delay_cover"] .error[title*="liegt außerhalb"]').waitFor();
  await checkWords('de', 'refused value');
  await shot('de-02-refused');
  await delay.fill('2,5');
  await delay.press('Tab');

  // Locked parameters: the reason names where the lock opens, in German,
  // never the code it takes.
  await page.getByRole('tab', { name: 'Sensor Data' }).click();
  const lockedMarks = page.locator('.param[data-name="trans1_frequency_air_base"] .marks')
    .filter({ hasText: 'schreibgeschützt: das Menü' });
  await lockedMarks.waitFor();
  assert.doesNotMatch(await lockedMarks.textContent(), /\d{4}/);
  await checkWords('de', 'locked parameters');
  await shot('de-03-locked');

  // A text the device's character set lacks is refused in German.
  const tag = await page.evaluate(async () => {
    const token = new URLSearchParams(location.search).get('token');
    const response = await fetch('/api/values/phys_tag_desc?lang=de', {
      method: 'PUT', headers: { 'X-DDHost-Token': token, 'Content-Type': 'application/json' },
      body: JSON.stringify({ value: 'TANK ✓', target: 'offline' }),
    });
    return (await response.json()).error;
  });
  assert.match(tag, /enthält U\+2713, das es in Windows-1252 nicht gibt/);

  await goOnline();
  await page.locator('#connection').filter({ hasText: 'verbunden' }).waitFor();
  await checkWords('de', 'online menu');
  await shot('de-04-online');

  await page.getByRole('button', { name: 'Übertragung' }).click();
  await page.locator('#transfer-download').click();
  await page.locator('#transfer-summary').filter({ hasText: 'Zum Gerät laden: fertig' }).waitFor();
  await page.locator('#transfer-result table.result td').first().waitFor();
  await checkWords('de', 'download');
  await shot('de-05-download');
  await refusedDownload('de', 'Fehler gemeldet', 'Schreiben von Einschaltverzögerung: ungültiger Wertebereich (0xB7)');
  await page.locator('#transfer-compare').click();
  await page.locator('#transfer-summary').filter({ hasText: /Kein Unterschied|weichen ab/ }).waitFor();
  await checkWords('de', 'compare');

  await page.getByRole('button', { name: 'Prozeduren' }).click();
  await page.locator('[data-method="method_phys_factory_reset_params"]').waitFor();
  await checkWords('de', 'procedures');
  // A label the module gives in English only is the host's German word.
  assert.equal(await page.locator('[data-method="meth_abort"]').textContent(), 'Abbrechen');
  await shot('de-06-procedures');

  // A method started while another page's method holds the device: the
  // page says so in German, in the page, not in a browser box.
  const boxes = [];
  const onDialog = (dialog) => { boxes.push(dialog.message()); dialog.dismiss(); };
  page.on('dialog', onDialog);
  const asAnotherPage = (path) => page.evaluate(async (path) => {
    const token = new URLSearchParams(location.search).get('token');
    await fetch(path, { method: 'POST', headers: { 'X-DDHost-Token': token, 'X-DDHost-Page': 'another-page' } });
  }, path);
  await asAnotherPage('/api/methods/method_phys_factory_reset_device_specific?lang=de');
  // Clicked before the other page's dialog reached this one.
  await page.evaluate(() => document.querySelector('[data-method="method_phys_factory_reset_params"]').click());
  await page.locator('#page-notice').filter({ hasText: 'kann nicht starten' }).waitFor();
  assert.deepEqual(boxes, []);
  await checkWords('de', 'method refused while another runs');
  await shot('de-06b-busy');
  await asAnotherPage('/api/job/abort?lang=de');
  await page.locator('#modal-back').waitFor({ state: 'hidden' });
  await page.locator('#page-notice button').click();
  page.off('dialog', onDialog);
  await page.locator('[data-method="method_phys_factory_reset_params"]').click();
  await page.locator('#modal-back:not([hidden])').waitFor();
  // A confirmation asked first by the page, where it asks one, is answered.
  await page.locator('#modal-text').filter({ hasText: 'Rücksetzen' }).waitFor();
  await checkWords('de', 'reset dialog');
  await shot('de-07-reset-dialog');
  await page.locator('#modal-ok').click();
  await page.locator('#modal-text').filter({ hasText: 'Ergebnis' }).waitFor();
  await checkWords('de', 'reset result');
  await shot('de-08-reset-result');
  await page.locator('#modal-ok').click();
  await page.locator('#modal-back').waitFor({ state: 'hidden' });

  // A method's entry field is titled by the variable's label; a refused
  // entry is explained in German.
  await page.locator('[data-method="method_phys_factory_reset_device_specific"]').click();
  await page.locator('#modal-edit:not([hidden])').waitFor();
  await page.locator('#modal-input').fill('abc');
  await page.locator('#modal-ok').click();
  await page.locator('#modal-error').filter({ hasText: 'keine' }).waitFor();
  assert.notEqual(await page.locator('#modal-variable').textContent(), 'phys_factory_reset');
  await checkWords('de', 'method entry');
  await shot('de-08b-method-entry');
  await page.locator('#modal-abort').click();
  await page.locator('#modal-text').filter({ hasText: 'Abgebrochen' }).waitFor();
  await page.locator('#modal-ok').click();
  await page.locator('#modal-back').waitFor({ state: 'hidden' });

  await page.getByRole('button', { name: 'Diagnose' }).click();
  await page.locator('#content .trend .uplot canvas').waitFor();
  await checkWords('de', 'diagnosis and trend');
  await shot('de-09-diagnosis');
  await page.locator('#nav').getByRole('button', { name: 'Verlauf', exact: true }).click();
  await checkTrend('de', 1366);
  await checkTrend('de', 390);
  await page.setViewportSize({ width: 1280, height: 800 });

  // The help page is written in German.
  const [help] = await Promise.all([context.waitForEvent('page'), page.locator('#help-link').click()]);
  await help.waitForLoadState();
  assert.equal(await help.evaluate(() => document.documentElement.lang), 'de');
  await help.getByRole('heading', { name: 'Parameter', exact: true }).waitFor();
  await checkWords('de', 'help page', help);
  await shot('de-10-help', help);
  await help.close();
  await page.locator('#mode-offline').click();
});

for (const [lang, offline, online, transfers, procedures, diagnosis, compared, failure, refused] of [
  ['fr', 'Hors ligne : valeurs du projet', 'connecté', 'Transferts', 'Procédures', 'Diagnostic', /diffèrent|Aucune différence/,
    'échec signalé', 'plage non valide'],
  ['it', 'Offline: valori del progetto', 'connesso', 'Trasferimenti', 'Procedure', 'Diagnosi', /sono diversi|Nessuna differenza/,
    'errore segnalato', 'intervallo non valido'],
  ['es', 'Fuera de línea: valores del proyecto', 'conectado', 'Transferencias', 'Procedimientos', 'Diagnóstico', /difieren|Ninguna diferencia/,
    'error notificado', 'rango no válido'],
]) {
  test(`the host's words in ${lang}`, async () => {
    await chooseLanguage(lang, offline, procedures);
    await checkWords(lang, 'offline menu');
    await goOnline();
    await page.locator('#connection').filter({ hasText: online }).waitFor();
    await checkWords(lang, 'online menu');
    await page.getByRole('button', { name: transfers, exact: true }).click();
    await page.locator('#transfer-compare').click();
    await page.locator('#transfer-summary').filter({ hasText: compared }).waitFor();
    await checkWords(lang, 'compare');
    await refusedDownload(lang, failure, refused);
    await page.getByRole('button', { name: procedures, exact: true }).click();
    await page.locator('[data-method]').first().waitFor();
    await checkWords(lang, 'procedures');
    await page.getByRole('button', { name: diagnosis, exact: true }).click();
    await page.locator('#process-value').waitFor();
    await checkWords(lang, 'diagnosis');
    await shot(`${lang}-diagnosis`);
    await page.locator('#mode-offline').click();
  });
}
