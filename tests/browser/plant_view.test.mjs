// The plant view of `ddhost --plant DB serve` in Debian's Chromium: the
// devices, filtered by a segment, one device's history, newest first, and a
// device's own page opened from the list, where a value is edited.
// Screenshots at 1366 and 390 px in $DD_SCREENSHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium, servedUrl } from './support.mjs';

const ddhost = process.env.DDHOST;
const shots = process.env.DD_SCREENSHOTS || 'screenshots';
let server, url, context, page, folder;

const run = (...args) => execFileSync(ddhost, ['--plant', join(folder, 'plant.db'), ...args], { stdio: 'pipe' });
// The whole page, or what a phone's screen shows of it.
const shot = (name, fullPage = true) => page.screenshot({ path: join(shots, `${name}.png`), fullPage });

function startServer() {
  // With the field: the device pages it opens reach their devices there.
  server = spawn(ddhost, ['--plant', join(folder, 'plant.db'), '--bus', join(folder, 'field'), 'serve',
    '--listen', '127.0.0.1:0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return servedUrl(server);
}

before(async () => {
  assert.ok(ddhost, 'DDHOST names the ddhost binary');
  mkdirSync(shots, { recursive: true });
  folder = mkdtempSync(join(tmpdir(), 'ddhost-plant-view-'));
  run('plant', 'add', 'LS-101', '--segment', '1', '--address', '5');
  run('plant', 'add', 'LS-102', '--segment', '1', '--address', '6');
  run('plant', 'add', 'LS-201', '--segment', '2', '--address', '7');
  run('--tag', 'LS-201', '--user', 'carol', 'edit', '--offline', 'phys_tag_desc=TANK-07');
  run('--tag', 'LS-201', '--user', 'carol', 'edit', '--offline', 'phys_tag_desc=TANK-08');
  url = await startServer();
  ({ context, page } = await launchChromium(join(folder, 'profile'), { width: 1366, height: 800 }));
  page.on('request', (request) => {
    assert.ok(request.url().startsWith(new URL(url).origin), `request to another host: ${request.url()}`);
  });
  await page.goto(url);
});

after(async () => {
  if (context) await context.close();
  if (server) {
    const ended = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    assert.equal(await ended, 0, 'ddhost serve ends with status 0 on SIGTERM');
  }
  if (folder) rmSync(folder, { recursive: true, force: true });
});

const shownTags = () => page.locator('#devices-body tr[data-tag]').evaluateAll((rows) => rows.map((r) => r.dataset.tag));

test('the plant view lists the devices, filters by segment and opens a history', async () => {
  await page.getByRole('heading', { name: 'Plant' }).waitFor();
  await page.locator('#devices-body tr[data-tag="LS-201"]').waitFor();
  assert.deepEqual(await shownTags(), ['LS-101', 'LS-102', 'LS-201']);
  await page.locator('#plant-facts').filter({ hasText: '3 devices' }).waitFor();
  await shot('plant-01-devices-1366');

  await page.selectOption('#segment', '2');
  await page.locator('#plant-facts').filter({ hasText: '1 device' }).waitFor();
  assert.deepEqual(await shownTags(), ['LS-201']);

  await page.getByRole('button', { name: 'LS-201' }).click();
  await page.getByRole('heading', { name: 'History of LS-201' }).waitFor();
  // Newest first: the second edit on top, with its user and both values,
  // the parameter by its label (its name the tooltip).
  const first = page.locator('#history-body tr').first();
  await first.filter({ hasText: 'TAG' }).waitFor();
  const cells = await first.locator('td').allTextContents();
  assert.equal(cells[1], 'carol');
  assert.equal(cells[2], 'TAG');
  assert.equal(await first.locator('td').nth(2).getAttribute('title'), 'phys_tag_desc');
  assert.equal(cells[5], 'Edit');
  assert.equal(cells[3], '“TANK-07”');
  assert.equal(cells[4], '“TANK-08”');
  // 200 rows, then the older ones added below: every row of the history once.
  assert.equal(await page.locator('#history-body tr').count(), 200);
  await page.locator('#history-body tr').nth(199).waitFor();
  await shot('plant-02-history-1366');
  await page.getByRole('button', { name: 'Older changes' }).click();
  await page.locator('#history-older').waitFor({ state: 'hidden' });
  const shown = await page.locator('#history-body tr').count();
  const all = JSON.parse(run('--json', 'plant', 'history', 'LS-201').toString()).length;
  assert.equal(shown, all);

  await page.setViewportSize({ width: 390, height: 844 });
  await shot('plant-03-history-390', false);
  await page.evaluate(() => window.scrollTo(0, 0));
  await shot('plant-03a-devices-390', false);
  // Nothing wider than the phone's screen, the tables neither: each row a
  // card of its values under their columns' names.
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than the screen`);
  const scrolled = await page.locator('.table-scroll').evaluateAll((boxes) => boxes.map((b) => b.scrollWidth - b.clientWidth));
  assert.deepEqual(scrolled, [0, 0], 'a table scrolls sideways at 390 px');
  assert.equal(await first.locator('td').nth(1).evaluate((td) => getComputedStyle(td, '::before').content), '"User"');
});

test('a device opens its own page from the plant view, and an edit there is on record', async () => {
  await page.setViewportSize({ width: 1366, height: 800 });
  await page.selectOption('#segment', '');
  const link = page.getByTitle('Open the page of LS-101');
  // In a tab of its own: the plant view stays as it was.
  const [devicePage] = await Promise.all([context.waitForEvent('page'), link.click()]);
  await devicePage.locator('.param .editor input').first().waitFor();
  await devicePage.getByRole('tab', { name: 'Standard View (manufacturer specific table)' }).click();
  await devicePage.getByRole('tab', { name: 'Extended calibration' }).click();
  const delay = devicePage.locator('#edit-trans1_time_delay_cover');
  await delay.fill('2.5');
  await delay.press('Enter');
  await devicePage.locator('.param[data-name="trans1_time_delay_cover"] .mark-changed').waitFor();
  await devicePage.screenshot({ path: join(shots, 'plant-06-device-page-1366.png'), fullPage: true });
  await devicePage.close();

  const last = JSON.parse(run('--json', 'plant', 'history', 'LS-101').toString()).at(-1);
  assert.equal(last.parameter, 'trans1_time_delay_cover');
  assert.deepEqual(last.new, { double: 2.5 });
  assert.equal(last.source, 'serve edit');
  await page.selectOption('#segment', '2');
  await page.locator('#plant-facts').filter({ hasText: '1 device' }).waitFor();
});

test('the plant view speaks German', async () => {
  // Changes of an enumeration (written to the device), a real with its
  // unit and a value the module keeps under no label of its own.
  const field = join(folder, 'field');
  run('--tag', 'LS-201', '--bus', field, '--user', 'carol', 'edit', 'phys_target_mode=AUTO');
  run('--tag', 'LS-201', '--user', 'carol', 'edit', '--offline', 'phys_write_locking=2457');
  run('--tag', 'LS-201', '--user', 'carol', 'edit', '--offline', 'trans1_time_delay_cover=2.5');
  await page.selectOption('#language', 'de');
  await page.getByRole('heading', { name: 'Anlage' }).waitFor();
  await page.getByRole('heading', { name: 'Historie von LS-201' }).waitFor();
  await page.locator('#devices-body td').filter({ hasText: 'offline bearbeitet' }).waitFor();
  // Every parameter of the history by its German label, never an item's name.
  await page.locator('#history-body tr').filter({ hasText: 'Messstelle' }).first().waitFor();
  const names = new Set(JSON.parse(execFileSync(ddhost, ['--json', 'catalogue'])).items.map((item) => item.name));
  const parameters = await page.locator('#history-body td:nth-child(3)').allTextContents();
  assert.deepEqual(parameters.filter((shown) => names.has(shown)), []);
  assert.equal(await page.locator('#history-body td:nth-child(6)').first().textContent(), 'Bearbeitung');
  // Values as the device page shows them, the stored one the tooltip; the
  // device's answer in German, the command that carried it in no cell.
  const rowOf = (name) => page.locator('#history-body tr').filter({ has: page.locator(`td[title="${name}"]`) }).first();
  const delay = rowOf('trans1_time_delay_cover').locator('td');
  assert.match(await delay.nth(4).textContent(), /^2,5 s$/);
  assert.equal(await delay.nth(4).getAttribute('title'), '2.5');
  const mode = rowOf('phys_target_mode').locator('td');
  assert.equal(await mode.nth(4).textContent(), 'AUTO');
  assert.equal(await mode.nth(6).textContent(), 'angenommen');
  // No made-up English name for a parameter the module gives no label, no
  // item name (a parameter's or a command's) anywhere in the history.
  const readable = (name) => name.charAt(0).toUpperCase() + name.slice(1).replace(/_/g, ' ');
  const madeUp = new Set([...names].map(readable));
  assert.deepEqual(parameters.filter((shown) => madeUp.has(shown)), []);
  const cells = await page.locator('#history-body td').allTextContents();
  const named = cells.flatMap((text) => text.split(/[^A-Za-z0-9_]+/)).filter((word) => word.includes('_') && names.has(word));
  assert.deepEqual(named, []);
  await page.setViewportSize({ width: 390, height: 844 });
  await page.locator('#history').scrollIntoViewIfNeeded();
  await shot('plant-04-german-390', false);
  await page.setViewportSize({ width: 1366, height: 800 });
  await shot('plant-05-german-1366');
  // The device's page opens in the plant view's language.
  const [devicePage] = await Promise.all([context.waitForEvent('page'),
    page.locator('#devices-body tr[data-tag="LS-201"] a.device-page').click()]);
  await devicePage.waitForFunction(() => document.documentElement.lang === 'de');
  await devicePage.locator('.param .editor input').first().waitFor();
  await devicePage.close();
});
