// The plant view: the plant's devices with their state and last transfers,
// filtered by segment and state, and one device's history, newest first, a
// page at a time. Read-only; every list is asked of ddhost anew.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const ui = { lang: localStorage.getItem('ddhost.lang'), history: null };
const $ = (id) => document.getElementById(id);
const t = (word, ...args) => ((words[ui.lang] && words[ui.lang][word]) || word)
  .replace(/\{(\d+)\}/g, (whole, i) => (i < args.length ? String(args[i]) : whole));
const el = (tag, attrs = {}, ...children) => {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value === true ? '' : value);
  }
  for (const child of children.flat()) if (child != null) node.append(child);
  return node;
};

async function api(path) {
  const sep = path.includes('?') ? '&' : '?';
  let response;
  try {
    response = await fetch(`${path}${sep}lang=${ui.lang}`, { headers: { 'X-DDHost-Token': token } });
  } catch (failure) {
    throw new Error(t('no connection to ddhost'));
  }
  const data = await response.json().catch(() => ({ error: response.statusText }));
  if (response.status === 403) throw new Error(t('ddhost refused: {0}. Open the address ddhost serve printed.', data.error));
  if (!response.ok) throw new Error(data.error || response.statusText);
  return data;
}

function showNotice(text) {
  $('page-notice').hidden = !text;
  $('page-notice').textContent = text || '';
}

// A stored value as the history keeps it ({"string": "TANK-07"}): its value.
const shownValue = (value) => {
  if (value === null || value === undefined) return '—';
  if (typeof value === 'object' && !Array.isArray(value) && Object.keys(value).length === 1) {
    const inner = Object.values(value)[0];
    return typeof inner === 'string' ? `“${inner}”` : JSON.stringify(inner);
  }
  return typeof value === 'string' ? value : JSON.stringify(value);
};
// Why a kept value is not allowed, as the host gives it, in the page's language.
const notAllowedText = (reason) => {
  const outside = /^outside (.*)$/.exec(reason);
  return outside ? t('outside {0}', outside[1]) : t(reason);
};
// A history value as the device page shows it (enumerator text, unit; a
// real with a decimal comma outside English), a value a person could not
// enter marked; the stored value is the tooltip. A text is shown as stored,
// in quotes.
const valueCell = (raw, shown, notAllowed) => {
  if (shown === undefined || (raw && typeof raw.string === 'string')) return el('td', { text: shownValue(raw) });
  if (raw && typeof raw.double === 'number' && ui.lang !== 'en') shown = shown.replace('.', ',');
  const text = notAllowed ? `${shown} (${t('not allowed: {0}', notAllowedText(notAllowed))})` : shown;
  return el('td', { text, title: shownValue(raw), class: notAllowed ? 'mark-not-allowed' : null });
};
const shownTime = (at) => (at ? at.replace('T', ' ').replace(/\.\d+Z$/, ' UTC').replace(/Z$/, ' UTC') : t('never'));
const stateCell = (state) => el('td', { class: `state-${state.replace(/\s+/g, '-')}`, text: t(state) });
const deviceColumns = ['Tag', 'Segment', 'Address', 'Module', 'State', 'Last upload', 'Last download'];
const historyColumns = ['When', 'User', 'Parameter', 'Old value', 'New value', 'Source', 'Device answer'];
// Each cell names its column: on a phone's width a row is a card of them.
const labelled = (row, names) => {
  [...row.cells].forEach((cell, i) => cell.setAttribute('data-label', t(names[i])));
  return row;
};
// What made a change, by the command that made it.
const sourceWords = { edit: 'Edit', upload: 'Upload', download: 'Download', import: 'Import',
  'plant add': 'Added to the plant', 'plant remove': 'Removed from the plant' };
const heading = (row, names) => row.replaceChildren(...names.map((name) => el('th', { scope: 'col', text: t(name) })));

function pageWords() {
  document.documentElement.lang = ui.lang;
  $('language').value = ui.lang;
  $('language-label').textContent = t('Language');
  $('plant-title').textContent = t('Plant');
  $('segment-label').textContent = t('Segment');
  $('state-label').textContent = t('State');
  $('reload').textContent = t('Reload');
  $('history-older').textContent = t('Older changes');
  $('history-close').textContent = t('Close');
  heading($('devices-head'), deviceColumns);
  heading($('history-head'), historyColumns);
}

// The filter's choices: every segment and state the plant has words for,
// the chosen one kept.
function fillChoices(select, values, shown) {
  const chosen = select.value;
  select.replaceChildren(el('option', { value: '', text: t('all') }),
    ...values.map((value) => el('option', { value, text: shown(value) })));
  select.value = values.includes(chosen) ? chosen : '';
}

async function loadDevices() {
  const query = new URLSearchParams();
  if ($('segment').value) query.set('segment', $('segment').value);
  if ($('state').value) query.set('state', $('state').value);
  try {
    const plant = await api(`/api/plant/devices?${query}`);
    fillChoices($('segment'), plant.segments, (s) => s);
    fillChoices($('state'), plant.states, (s) => t(s));
    const count = plant.devices.length;
    $('plant-facts').textContent = count === 1 ? t('1 device') : t('{0} devices', count);
    $('devices-body').replaceChildren(...(count ? plant.devices.map(deviceRow)
      : [el('tr', {}, el('td', { colspan: 7, text: t('no devices') }))]));
    showNotice('');
  } catch (error) {
    showNotice(error.message);
  }
}

// In the plant view's language: the device's page is another origin and
// keeps its own choice otherwise.
const pageHref = (tag) => `/api/plant/page/${encodeURIComponent(tag)}?token=${encodeURIComponent(token)}&lang=${ui.lang}`;

function deviceRow(d) {
  const open = el('button', { type: 'button', class: 'link', text: d.tag, title: t('History of {0}', d.tag),
    onclick: () => openHistory(d.tag) });
  // The device's own page, in a tab of its own: ddhost starts it and sends
  // the browser on.
  const page = el('a', { class: 'device-page', text: t('Page'), title: t('Open the page of {0}', d.tag),
    href: pageHref(d.tag), target: '_blank' });
  return labelled(el('tr', { 'data-tag': d.tag, 'aria-current': ui.history && ui.history.tag === d.tag ? 'true' : null },
    el('td', {}, open, ' ', page), el('td', { text: d.segment }), el('td', { text: String(d.address) }),
    el('td', { text: d.moduleVersion }), stateCell(d.state),
    el('td', { text: shownTime(d.lastUpload) }), el('td', { text: shownTime(d.lastDownload) })), deviceColumns);
}

function historyRow(row) {
  // A parameter by its label in the chosen language, its name the tooltip.
  const what = row.parameter === null ? t(row.source === 'plant remove' ? 'device removed' : 'the device') : row.label || row.parameter;
  // The device's answer in the chosen language; the command that carried
  // it (by what it writes, and by its name) only in the tooltip.
  const answer = row.command === null ? '' : row.answer === null ? t('no answer') : row.shownAnswer || row.answer;
  const command = row.command === null ? undefined
    : `${row.shownCommand || row.command} (${row.command}): ${row.answer === null ? t('no answer') : row.answer}`;
  return labelled(el('tr', {}, el('td', { text: shownTime(row.at) }), el('td', { text: row.user }),
    el('td', { text: what, title: row.parameter || undefined }),
    valueCell(row.old, row.shownOld, row.oldNotAllowed), valueCell(row.new, row.shownNew, row.newNotAllowed),
    el('td', { text: t(sourceWords[row.source] || row.source) }), el('td', { text: answer, title: command })), historyColumns);
}

// A device's history: the newest page first, older pages appended below.
async function openHistory(tag, older = false) {
  const before = older && ui.history ? `&before=${ui.history.oldest}` : '';
  try {
    const page = await api(`/api/plant/history/${encodeURIComponent(tag)}?limit=200${before}`);
    if (!older) $('history-body').replaceChildren();
    $('history-body').append(...page.rows.map(historyRow));
    const oldest = page.rows.length ? page.rows[page.rows.length - 1].id : (older ? ui.history.oldest : 0);
    ui.history = { tag, oldest };
    $('history-title').textContent = t('History of {0}', tag);
    $('history-older').hidden = !page.more;
    $('history').hidden = false;
    for (const row of $('devices-body').rows) row.setAttribute('aria-current', String(row.dataset.tag === tag));
    if (!older) $('history').scrollIntoView({ block: 'nearest' });
    showNotice('');
  } catch (error) {
    showNotice(error.message);
  }
}

function closeHistory() {
  ui.history = null;
  $('history').hidden = true;
  for (const row of $('devices-body').rows) row.removeAttribute('aria-current');
}

async function start() {
  if (!words[ui.lang]) {
    try { ui.lang = (await api('/api/language')).language; } catch (error) { ui.lang = 'en'; }
  }
  pageWords();
  $('filters').addEventListener('submit', (event) => event.preventDefault());
  $('segment').addEventListener('change', loadDevices);
  $('state').addEventListener('change', loadDevices);
  $('reload').addEventListener('click', () => {
    loadDevices();
    if (ui.history) openHistory(ui.history.tag);
  });
  $('history-older').addEventListener('click', () => openHistory(ui.history.tag, true));
  $('history-close').addEventListener('click', closeHistory);
  $('language').addEventListener('change', () => {
    ui.lang = $('language').value;
    localStorage.setItem('ddhost.lang', ui.lang);
    pageWords();
    loadDevices();
    if (ui.history) openHistory(ui.history.tag);
  });
  await loadDevices();
}

start();
