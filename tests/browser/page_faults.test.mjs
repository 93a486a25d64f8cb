// What a commissioning engineer leans on in ddhost serve's page, in Debian's
// Chromium driven by playwright-core: a job's result shown once and only to
// its page, a reload during a dialog, one write per commit, a lost and a
// restarted server, state kept across reloads, a phone's width, every
// entry menu with the trend, fields that share a label or a lock, and a
// method confirmed before it changes the device. One server (restarted
// once at the end), one browser; each step leaves a screenshot at 1366 and
// 390 px in $DD_SCREENSHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, servedUrl } from './support.mjs';

const ddhost = process.env.DDHOST;
const shots = process.env.DD_SCREENSHOTS || 'screenshots';
const wide = { width: 1366, height: 900 };
let server, url, context, page, profile, folder;

function startServer(listen) {
  server = spawn(ddhost, ['--project', join(folder, 'project.json'), '--device-file', join(folder, 'device.json'),
    'serve', '--listen', listen], { stdio: ['ignore', 'pipe', 'inherit'] });
  return servedUrl(server);
}

async function stopServer() {
  const ended = new Promise((resolve) => server.once('exit', resolve));
  server.kill('SIGTERM');
  assert.equal(await ended, 0, 'ddhost serve ends with status 0 on SIGTERM');
  server = null;
}

// Holds the first matching request's answer (fetched from ddhost) until
// release() is called; `wasRead` resolves once ddhost has answered it.
async function holdFirstAnswer(matches, takes = () => true) {
  let readBefore, release;
  const wasRead = new Promise((resolve) => { readBefore = resolve; });
  const held = new Promise((resolve) => { release = resolve; });
  let first = true;
  await page.route(matches, async (route) => {
    if (!first || !takes(route.request())) return route.continue();
    first = false;
    const response = await route.fetch();
    readBefore();
    await held;
    await route.fulfill({ response });
  });
  return { wasRead, release };
}

// The step at the desktop's width and at a phone's.
async function shot(name) {
  await page.screenshot({ path: join(shots, `faults-${name}-1366.png`), fullPage: true });
  await page.setViewportSize({ width: 390, height: 844 });
  await page.screenshot({ path: join(shots, `faults-${name}-390.png`), fullPage: true });
  await page.setViewportSize(wide);
}

// The API as a second client would use it.
async function api(method, path, body) {
  const origin = new URL(url).origin;
  const token = new URL(url).searchParams.get('token');
  const response = await fetch(`${origin}${path}`, { method, body: body && JSON.stringify(body),
    headers: { 'X-DDHost-Token': token, 'Content-Type': 'application/json' } });
  return { status: response.status, body: await response.json() };
}

const modal = () => page.locator('#modal-back');
const nav = (name) => page.locator('#nav').getByRole('button', { name, exact: true });
const jobAnswer = () => page.waitForResponse((r) => r.url().includes('/api/job?'));
// Runs a click that redraws the view and waits until its values are in.
async function redrawn(click) {
  const values = page.waitForResponse((r) => r.url().includes('/api/values?'));
  await click();
  await values;
}
async function loaded() {
  await page.locator('#nav button').nth(4).waitFor();
  await page.locator('#content h2').first().waitFor();
}

before(async () => {
  assert.ok(ddhost, 'DDHOST names the ddhost binary');
  mkdirSync(shots, { recursive: true });
  folder = mkdtempSync(join(tmpdir(), 'ddhost-page-faults-'));
  url = await startServer('127.0.0.1:0');
  profile = mkdtempSync(join(tmpdir(), 'ddhost-chromium-'));
  ({ context, page } = await launchChromium(profile, wide));
  await page.goto(url);
  await page.selectOption('#language', 'de');
  await page.locator('#connection').filter({ hasText: 'Offline: Projektwerte' }).waitFor();
  await loaded();
});

after(async () => {
  if (context) await context.close();
  if (server) await stopServer();
  for (const dir of [profile, folder]) if (dir) rmSync(dir, { recursive: true, force: true });
});

test('a number field writes once per Enter and once per Tab', async () => {
  const puts = [];
  const count = (request) => { if (request.method() === 'PUT') puts.push(request.url()); };
  page.on('request', count);
  await redrawn(() => page.getByRole('tab', { name: 'Standard Ansicht (herstellerspezifische Tabelle)' }).click());
  await redrawn(() => page.getByRole('tab', { name: 'Erweiterter Abgleich' }).click());
  const delay = page.locator('#edit-trans1_time_delay_cover');
  for (const [value, key] of [['2,5', 'Enter'], ['3', 'Tab']]) {
    await delay.fill(value);
    const written = page.waitForResponse((r) => r.request().method() === 'PUT');
    // The rows are read again after each edit: by then a second write would have gone out.
    const reread = page.waitForResponse((r) => r.url().includes('/api/values?'));
    await delay.press(key);
    await written;
    await reread;
  }
  page.off('request', count);
  assert.equal(puts.length, 2, `one write per commit, sent: ${puts.join(', ')}`);
  await shot('01-one-write');
});

test('values read before an edit\'s answer never overwrite it', async () => {
  // The rows are read again (as after another client's change), and that
  // answer is held until an edit has been written and shown.
  const delay = page.locator('#edit-trans1_time_delay_cover');
  const typed = (await delay.inputValue()) === '6' ? '7' : '6';
  const isValues = (u) => new URL(u).pathname === '/api/values';
  const { wasRead, release } = await holdFirstAnswer(isValues, (r) => r.method() === 'GET');
  // The row as the late answer leaves it, read the moment it is applied.
  const afterLateAnswer = page.evaluate(async () => {
    await refreshValues();
    return document.getElementById('edit-trans1_time_delay_cover').value;
  });
  await wasRead;
  await delay.fill(typed);
  // The edit's answer is shown, then the other rows are read (not this one).
  const othersRead = page.waitForRequest((r) => isValues(r.url()) && !r.url().includes('trans1_time_delay_cover'));
  await delay.press('Tab');
  await othersRead;
  release();
  assert.equal(await afterLateAnswer, typed, 'the older answer overwrote the edit');
  await page.unroute(isValues);
  assert.equal(await delay.inputValue(), typed);
});

test('values read before newer ones were shown never replace them', async () => {
  const delay = page.locator('#edit-trans1_time_delay_cover');
  const changed = (await delay.inputValue()) === '8' ? '9' : '8';
  const isValues = (u) => new URL(u).pathname === '/api/values';
  const { wasRead, release } = await holdFirstAnswer(isValues);
  const afterLateAnswer = page.evaluate(async () => {
    await refreshValues();
    return document.getElementById('edit-trans1_time_delay_cover').value;
  });
  await wasRead;
  // Another client changes the value; the page reads the rows again and shows it.
  assert.equal((await api('PUT', '/api/values/trans1_time_delay_cover', { value: changed })).status, 200);
  await page.locator(`#edit-trans1_time_delay_cover[value="${changed}"]`).waitFor();
  release();
  assert.equal(await afterLateAnswer, changed, 'the older read replaced the newer one');
  await page.unroute(isValues);
});

test('a method\'s result is shown once, to the page that ran it', async () => {
  await nav('Prozeduren').click();
  await page.locator('[data-method="method_phys_factory_reset_params"]').click();
  await page.locator('#modal-text').filter({ hasText: 'Rücksetzen in Auslieferzustand' }).waitFor();
  // Titled by its label, not its name.
  assert.equal(await page.locator('#modal-title').textContent(), 'Rücksetzen in Auslieferzustand');
  await page.locator('#modal-ok').click();
  await page.locator('#modal-text').filter({ hasText: 'Ergebnis 0' }).waitFor();
  await shot('02a-result');
  await page.locator('#modal-ok').click();
  await modal().waitFor({ state: 'hidden' });

  // An edit elsewhere and a reload bring it back to nobody.
  const polled = jobAnswer();
  assert.equal((await api('PUT', '/api/values/trans1_time_delay_cover', { value: '4' })).status, 200);
  await polled;
  assert.equal(await modal().isVisible(), false, 'the result came back after an edit');
  const attached = jobAnswer();
  await page.reload();
  await attached;
  await loaded();
  assert.equal(await modal().isVisible(), false, 'the result came back after a reload');

  // A second page never sees the first one's result.
  const other = await context.newPage();
  const seen = other.waitForResponse((r) => r.url().includes('/api/job'));
  await other.goto(url);
  await seen;
  await other.locator('#nav button').nth(4).waitFor();
  assert.equal(await other.locator('#modal-back').isVisible(), false, 'another page shows the result');
  await other.close();
  await shot('02b-result-gone');
});

test('a reload while a dialog waits attaches to the dialog and loads the page after it', async () => {
  await page.locator('[data-method="method_phys_factory_reset_warm"]').click();
  await page.locator('#modal-text').filter({ hasText: 'Warmstart' }).waitFor();
  await page.reload();
  await page.locator('#modal-text').filter({ hasText: 'Warmstart' }).waitFor();
  await page.locator('#content .waiting').waitFor();
  await shot('03a-attached');
  await page.locator('#modal-abort').click();
  await page.locator('#modal-text').filter({ hasText: 'Abgebrochen' }).waitFor();
  await page.locator('#modal-ok').click();
  // The navigation and the view come once the session is free.
  await loaded();
  await nav('Prozeduren').waitFor();
  await page.locator('[data-method="method_phys_factory_reset_warm"]').waitFor();
  await shot('03b-loaded');
});

test('an abort\'s late answer leaves the ended job ended', async () => {
  await page.locator('[data-method="method_phys_factory_reset_warm"]').click();
  await page.locator('#modal-text').filter({ hasText: 'Warmstart' }).waitFor();
  // ddhost takes the abort at once; its answer (the job still at its
  // dialog) reaches the page only after the long poll said the job ended.
  const isAbort = (u) => new URL(u).pathname === '/api/job/abort';
  await page.route(isAbort, async (route) => {
    const response = await route.fetch();
    await page.locator('#modal-text').filter({ hasText: 'Abgebrochen' }).waitFor();
    await route.fulfill({ response });
  });
  // The dialog as the late answer leaves it, read the moment it is applied.
  const afterLateAnswer = await page.evaluate(async () => {
    await abortJob();
    return { text: document.getElementById('modal-text').textContent, abort: !document.getElementById('modal-abort').hidden };
  });
  await page.unroute(isAbort);
  assert.match(afterLateAnswer.text, /Abgebrochen/, 'the ended dialog came back');
  assert.equal(afterLateAnswer.abort, false);
  await shot('03c-late-abort-answer');
  // Enter closes the result; the page is usable again.
  await page.keyboard.press('Enter');
  await modal().waitFor({ state: 'hidden' });
  await page.locator('[data-method="method_phys_factory_reset_warm"]').click();
  await page.locator('#modal-text').filter({ hasText: 'Warmstart' }).waitFor();
  await page.locator('#modal-abort').click();
  await page.locator('#modal-text').filter({ hasText: 'Abgebrochen' }).waitFor();
  await page.locator('#modal-ok').click();
  await modal().waitFor({ state: 'hidden' });
});

test('a method that changes the device without a dialog of its own asks first', async () => {
  const device = async () => (await api('GET', '/api/values?names=phys_factory_reset&online=1')).body.values[0].device.text;
  const before = await device();
  await page.locator('[data-method="method_phys_factory_reset_address"]').click();
  const text = page.locator('#modal-text');
  await text.filter({ hasText: "Rücksetzen der Adresse auf '126'?" }).waitFor();
  assert.match(await text.textContent(), /Dies ändert das Gerät/);
  await shot('04-confirm');
  await page.locator('#modal-abort').click();
  await text.filter({ hasText: 'Abgebrochen' }).waitFor();
  await page.locator('#modal-ok').click();
  await modal().waitFor({ state: 'hidden' });
  assert.equal(await device(), before, 'nothing was written to the device');
});

test('the navigation marks the current view, the header follows the device, a reload keeps mode and tab', async () => {
  await nav('Diagnose').click();
  assert.equal(await nav('Diagnose').getAttribute('aria-current'), 'true');
  const highlight = await nav('Diagnose').evaluate((b) => getComputedStyle(b).backgroundColor);
  assert.notEqual(highlight, 'rgba(0, 0, 0, 0)', 'the current view is highlighted');

  // A download changes the device's tag: the header shows the new one.
  assert.equal((await api('PUT', '/api/values/phys_tag_desc', { value: 'TANK-07' })).status, 200);
  await nav('Übertragung').click();
  await page.locator('#transfer-download').click();
  await page.locator('#transfer-summary').filter({ hasText: 'Zum Gerät laden: fertig' }).waitFor();
  await page.locator('#device-facts').filter({ hasText: 'TANK-07' }).waitFor();

  // The main menu's button is clicked while the navigation is still the
  // offline one (its menus held back): the online main menu is shown.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked;
  const menuAsked = new Promise((resolve) => { asked = resolve; });
  await page.route('**/api/menus/**', async (route) => { asked(); await held; await route.continue(); });
  await page.locator('#mode-online').click();
  await menuAsked;
  await nav('Nivaro').click();
  release();
  await page.locator('#connection').filter({ hasText: 'verbunden' }).waitFor();
  await nav('Verlauf').waitFor();
  await page.locator('#content [role="tab"]').first().waitFor();
  await page.unroute('**/api/menus/**');
  assert.equal(await nav('Nivaro').getAttribute('aria-current'), 'true');
  await redrawn(() => page.getByRole('tab', { name: 'Sensor Data' }).click());
  await page.reload();
  await page.locator('.param[data-name="trans1_frequency_air_base"]').waitFor();
  assert.equal(await page.locator('#mode-online').getAttribute('aria-pressed'), 'true');
  assert.equal(await page.getByRole('tab', { name: 'Sensor Data' }).getAttribute('aria-selected'), 'true');
  assert.equal(await nav('Nivaro').getAttribute('aria-current'), 'true');
  await shot('05-kept-after-reload');
});

test('the header never goes back to facts read before newer ones', async () => {
  const isIdentity = (u) => new URL(u).pathname === '/api/identity';
  const { wasRead, release } = await holdFirstAnswer(isIdentity);
  const afterLateAnswer = page.evaluate(async () => {
    await loadIdentity();
    return document.getElementById('device-facts').textContent;
  });
  await wasRead;
  // The device gets a new tag; the page reads the header again and shows it.
  assert.equal((await api('PUT', '/api/values/phys_tag_desc', { value: 'TANK-09', target: 'device' })).status, 200);
  await page.locator('#device-facts').filter({ hasText: 'TANK-09' }).waitFor();
  release();
  assert.match(await afterLateAnswer, /TANK-09/, 'the older facts came back');
  await page.unroute(isIdentity);
});

test('fields that share a label are told apart; a locked one says where it opens', async () => {
  // Online, Sensor Data: light- and heavy-density switching points.
  const light = page.locator('.param[data-name="trans1_frequency_switch_low_ld"]');
  const heavy = page.locator('.param[data-name="trans1_frequency_switch_low_hd"]');
  const lightWhat = await light.locator('.qualifier').textContent();
  const heavyWhat = await heavy.locator('.qualifier').textContent();
  assert.notEqual(lightWhat, heavyWhat);
  assert.match(lightWhat, /0,5/);
  assert.match(heavyWhat, /0,7/);
  // The heavy-density point is valid now and kept read-only by the write locking.
  const marks = await heavy.locator('.marks').textContent();
  assert.match(marks, /Schreibverriegelung/);
  assert.doesNotMatch(marks, /\d{4}/, 'no code is shown');
  await shot('06-told-apart');
  await heavy.locator('.marks button').click();
  await page.locator('#content [data-name="phys_write_locking"]').first().waitFor();
});

test('the online view offers every entry menu; the trend plots the trend menu with units', async () => {
  for (const name of ['Beobachten', 'Simulation', 'Verlauf']) await nav(name).waitFor();
  await nav('Verlauf').click();
  const chart = page.locator('#content .trend .uplot');
  await chart.locator('canvas').waitFor();
  const legend = await chart.locator('.u-legend').textContent();
  assert.match(legend, /Hz/, 'the frequency carries its unit');
  // Time, the measured value's states and the frequency each have an axis.
  assert.equal(await chart.locator('.u-axis').count(), 3);
  await shot('07-trend');
  await page.locator('#mode-offline').click();
  await page.locator('#connection').filter({ hasText: 'Offline' }).waitFor();
  await page.locator('#content .param').first().waitFor();
  assert.equal(await nav('Beobachten').count(), 0, 'online menus stay in the online view');
});

test('online and straight back offline: the offline navigation stays', async () => {
  // The online navigation's first menu is held until the page is offline again.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked;
  const menuAsked = new Promise((resolve) => { asked = resolve; });
  let holding = true;
  await page.route('**/api/menus/**', async (route) => {
    if (!holding) return route.continue();
    holding = false;
    asked();
    await held;
    await route.continue();
  });
  await page.locator('#mode-online').click();
  await menuAsked;
  await redrawn(() => page.locator('#mode-offline').click());
  // The online navigation's menus come in after the offline one is drawn,
  // the host's communication menu last.
  const onlineNavRead = page.waitForEvent('requestfinished',
    { predicate: (r) => r.url().includes('/api/menus/__TSR__CommunicationMenu') });
  release();
  await onlineNavRead;
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  await page.unroute('**/api/menus/**');
  // The offline main menu is shown and marked in the navigation.
  assert.equal(await page.locator('#nav button').first().getAttribute('aria-current'), 'true',
    'the online navigation replaced the offline one');
  assert.equal(await nav('Beobachten').count(), 0);
  assert.equal(await page.locator('#mode-offline').getAttribute('aria-pressed'), 'true');
});

test('at a phone\'s width an error message wraps instead of widening the page', async () => {
  await page.setViewportSize({ width: 390, height: 844 });
  await redrawn(() => nav('Nivaro').click());
  await redrawn(() => page.getByRole('tab', { name: 'Standard Ansicht (herstellerspezifische Tabelle)' }).click());
  await redrawn(() => page.getByRole('tab', { name: 'Erweiterter Abgleich' }).click());
  const delay = page.locator('#edit-trans1_time_delay_cover');
  await delay.fill('5000000000000000000000000000000000000000');
  await page.locator('.param[data-name="trans1_time_delay_cover"] .error').waitFor();
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  await page.screenshot({ path: join(shots, 'faults-08-narrow-error-390.png'), fullPage: true });
  assert.ok(width <= 390, `the page is ${width}px wide at 390px`);
  await delay.fill('3');
  await page.setViewportSize(wide);
});

test('a lost connection shows plainly and recovers; a restarted server sends the user to its new address', async () => {
  await page.locator('#mode-online').click();
  await page.locator('#connection').filter({ hasText: 'verbunden' }).waitFor();
  // No answer from ddhost.
  await page.route('**/api/**', (route) => route.abort());
  await page.locator('#connection.lost').waitFor();
  await page.locator('#connection-notice').filter({ hasText: 'Keine Verbindung zu ddhost' }).waitFor();
  assert.equal(await page.locator('#content').evaluate((c) => c.inert), true, 'fields stay editable');
  assert.ok(await page.locator('#mode-online').isDisabled(), 'Online stays pressed');
  await shot('09a-lost');
  // ddhost answers again.
  await page.unroute('**/api/**');
  await page.locator('#connection').filter({ hasText: 'verbunden' }).waitFor();
  await page.locator('#connection-notice').waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#content').evaluate((c) => c.inert), false);
  // What the page shows is read again: the online view's navigation too.
  await nav('Beobachten').waitFor();

  // A restart on the same address hands out a new token.
  const port = new URL(url).port;
  await stopServer();
  await page.locator('#connection.lost').waitFor();
  url = await startServer(`127.0.0.1:${port}`);
  await page.locator('#connection-notice').filter({ hasText: 'ddhost kennt diese Seite nicht mehr' }).waitFor();
  assert.doesNotMatch(await page.locator('body').textContent(), /Failed to fetch|session token/);
  await shot('09b-restarted');
});
