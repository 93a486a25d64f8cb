// ddhost serve in a real browser: Debian's Chromium, driven by
// playwright-core (no browser of its own is ever downloaded). Each step
// leaves a screenshot in $DD_SCREENSHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, servedUrl } from './support.mjs';

const ddhost = process.env.DDHOST;
const shots = process.env.DD_SCREENSHOTS || 'screenshots';
let server, url, context, page, profile;

async function startServer() {
  server = spawn(ddhost, ['serve', '--listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return servedUrl(server);
}

const shot = (name) => page.screenshot({ path: join(shots, `${name}.png`), fullPage: true });

before(async () => {
  assert.ok(ddhost, 'DDHOST names the ddhost binary');
  mkdirSync(shots, { recursive: true });
  url = await startServer();
  profile = mkdtempSync(join(tmpdir(), 'ddhost-chromium-'));
  ({ context, page } = await launchChromium(profile, { width: 1280, height: 800 }));
  // Nothing may come from another host.
  page.on('request', (request) => {
    assert.ok(request.url().startsWith(new URL(url).origin), `request to another host: ${request.url()}`);
  });
  await page.goto(url);
  await page.getByRole('heading', { name: 'Nivaro M/S / NVX 5x/7x / PA / V1.3' }).waitFor();
});

after(async () => {
  if (context) await context.close();
  if (server) {
    const ended = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    assert.equal(await ended, 0, 'ddhost serve ends with status 0 on SIGTERM');
  }
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('the page shows German labels once German is chosen', async () => {
  await page.locator('.param .editor input').first().waitFor();
  await shot('01-offline-en');
  await page.selectOption('#language', 'de');
  await page.getByRole('tab', { name: 'Diskreter Eingang' }).waitFor();
  await page.getByRole('tab', { name: 'Standard Ansicht (herstellerspezifische Tabelle)' }).click();
  await page.getByRole('tab', { name: 'Erweiterter Abgleich' }).click();
  await page.getByText('Einschaltverzögerung').waitFor();
  // The host's own words follow the language too, not only the module's.
  await page.locator('#connection').filter({ hasText: 'Offline: Projektwerte' }).waitFor();
  await shot('02-german');
});

test('an enumeration and a number are changed, a refused number explained', async () => {
  const densityRow = page.locator('.param[data-name="trans1_density_switch"]');
  await page.selectOption('#edit-trans1_density_switch', '0');
  await densityRow.locator('.mark-changed').waitFor();

  const delay = page.locator('#edit-trans1_time_delay_cover');
  const delayRow = page.locator('.param[data-name="trans1_time_delay_cover"]');
  await delay.fill('500');
  // Checked as typed by the page in the page's language, then refused by
  // the host core in the same language, whose reason (without the
  // parameter's identifier) stays at hand as the tooltip.
  await delayRow.locator('.error').filter({ hasText: 'außerhalb' }).waitFor();
  await delay.press('Enter');
  await delayRow.locator('.error[title="500 liegt außerhalb von 0.5..60"]').filter({ hasText: 'außerhalb' }).waitFor();
  await shot('03-refused-number');

  // German writes a decimal comma, shown and typed.
  await page.locator('#edit-trans1_time_delay_cover').fill('2,5');
  await page.locator('#edit-trans1_time_delay_cover').press('Enter');
  await page.locator('.param[data-name="trans1_time_delay_cover"] .mark-changed').waitFor();
  assert.equal(await page.locator('#edit-trans1_time_delay_cover').inputValue(), '2,5');
  assert.equal(await delayRow.locator('.limits').textContent(), '0,5 … 60');
  await shot('04-edited');
});

test('a parameter the module locks is greyed with where it unlocks', async () => {
  await page.getByRole('tab', { name: 'Sensor Data' }).click();
  const locked = page.locator('.param[data-name="trans1_frequency_air_base"]');
  // The write locking opens it; the code it takes is not shown.
  await locked.locator('.marks').filter({ hasText: 'Schreibverriegelung' }).waitFor();
  assert.doesNotMatch(await locked.locator('.marks').textContent(), /\d{4}/);
  assert.ok(await locked.locator('input').isDisabled(), 'the locked parameter has no editor');
  // The density switch changed offline: the high-density points are the
  // invalid ones now.
  await page.locator('.param[data-name="trans1_frequency_switch_low_hd"] .marks')
    .filter({ hasText: /^ungültig, solange Dichtefaktor .+ ist$/ }).waitFor();
  await shot('04b-locked-reason');
});

test('download, then compare finds no difference', async () => {
  await page.getByRole('button', { name: 'Übertragung' }).click();
  // The two offline edits are what differs before the download.
  await page.locator('#transfer-compare').click();
  await page.locator('#transfer-summary').filter({ hasText: /^2 von \d+ Parametern weichen ab/ }).waitFor();
  assert.equal(await page.locator('#transfer-result table.result tr').count(), 3);
  await shot('05a-compare-differs');
  await page.locator('#transfer-download').click();
  await page.locator('#transfer-summary').filter({ hasText: 'Zum Gerät laden: fertig' }).waitFor();
  // The report says the device's write lock is as it was.
  await page.locator('#transfer-result td').filter({ hasText: 'Schreibverriegelung: 5672 vorher, 5672 nachher' }).waitFor();
  await page.locator('#transfer-compare').click();
  await page.locator('#transfer-summary').filter({ hasText: 'Kein Unterschied' }).waitFor();
  await shot('05b-compare-none');
});

test('the factory reset runs through its dialog; another method is aborted from its dialog', async () => {
  await page.getByRole('button', { name: 'Prozeduren' }).click();
  // The device's methods are offered; the edit and transfer actions the host runs are not.
  await page.locator('[data-method="method_phys_factory_reset_params"]').waitFor();
  assert.equal(await page.locator('[data-method="pre_edit_CommParam"]').count(), 0);
  await shot('06a-procedures');
  await page.locator('[data-method="method_phys_factory_reset_params"]').click();
  await page.locator('#modal-text').filter({ hasText: 'Rücksetzen in Auslieferzustand' }).waitFor();
  await shot('06-reset-dialog');
  await page.locator('#modal-ok').click();
  await page.locator('#modal-text').filter({ hasText: 'Ergebnis 0' }).waitFor();
  await page.locator('#modal-ok').click();

  await page.locator('[data-method="method_phys_factory_reset_warm"]').click();
  await page.locator('#modal-text').filter({ hasText: 'Warmstart' }).waitFor();
  await page.locator('#modal-abort').click();
  await page.locator('#modal-text').filter({ hasText: 'Abgebrochen' }).waitFor();
  await shot('07-aborted');
  await page.keyboard.press('Enter');
  await page.locator('#modal-back').waitFor({ state: 'hidden' });
});

test('the online view shows the device and the diagnosis its process value', async () => {
  await page.locator('#mode-online').click();
  await page.locator('#connection').filter({ hasText: 'verbunden' }).waitFor();
  await page.getByRole('button', { name: 'Nivaro', exact: true }).click();
  await page.locator('.param .editor input').first().waitFor();
  await shot('08-online');
  await page.getByRole('button', { name: 'Diagnose' }).click();
  await page.locator('#process-value').waitFor();
  await page.locator('#content .no-bits').filter({ hasText: 'kein Bit gesetzt' }).first().waitFor();
  // The trend is the chart library's, drawn with one sample already.
  const trend = page.locator('#content .trend');
  await trend.locator('.uplot canvas').waitFor();
  await trend.locator('.u-legend').filter({ hasText: 'Zeit' }).waitFor();
  await trend.locator('figcaption').filter({ hasText: 'Verlauf der letzten fünf Minuten' }).waitFor();
  await shot('09-diagnosis');
  await page.locator('#mode-offline').click();
});

test('the host\'s communication menu shows the bus address', async () => {
  await page.locator('#nav').getByRole('button', { name: 'Kommunikation' }).click();
  const address = page.locator('#edit-__TSR__BusAddress');
  await address.waitFor();
  assert.equal(await address.inputValue(), '126');
  await shot('09b-communication');
});

test('a narrow window still shows the navigation and the parameters', async () => {
  await page.setViewportSize({ width: 480, height: 800 });
  await page.getByRole('button', { name: 'Nivaro', exact: true }).click();
  await page.locator('.param .editor input').first().waitFor();
  await shot('10-narrow');
  // The trend's chart fits the narrow window too.
  await page.getByRole('button', { name: 'Diagnose' }).click();
  const chart = page.locator('#content .trend .uplot');
  await chart.waitFor();
  const box = await chart.boundingBox();
  assert.ok(box.x + box.width <= 480, `the chart ends at ${box.x + box.width}px in a 480px window`);
  await shot('10b-narrow-diagnosis');
  await page.setViewportSize({ width: 1280, height: 800 });
});

test('the API refuses a request without the token', async () => {
  const origin = new URL(url).origin;
  const response = await fetch(`${origin}/api/identity`);
  assert.equal(response.status, 403);
  assert.ok((await response.json()).error);
});
