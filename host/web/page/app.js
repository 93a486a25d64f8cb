// The device's user interface: everything shown comes from ddhost's API,
// which asks the device module. The page only lays it out.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
// What this tab shows survives a reload (not another tab): the view, the
// mode, the chosen tabs, and the page's id, by which the server knows the
// jobs this page started.
const kept = JSON.parse(sessionStorage.getItem('ddhost.page') || '{}');
const pageId = kept.pageId || Array.from(crypto.getRandomValues(new Uint8Array(12)), (b) => b.toString(16).padStart(2, '0')).join('');
// The language: the one the address names (the plant view opens a device's
// page in its own language; that page's storage is another origin's), else
// the one chosen here before.
const languages = ['en', 'de', 'fr', 'it', 'es'];
const askedLang = new URLSearchParams(location.search).get('lang');
if (languages.includes(askedLang)) localStorage.setItem('ddhost.lang', askedLang);
const ui = {
  lang: localStorage.getItem('ddhost.lang') || 'en',
  mode: kept.mode === 'online' ? 'online' : 'offline',  // offline: the host's values; online: the device's
  identity: null,
  view: kept.view || null, // {kind: 'menu', name} | {kind: 'diagnosis'} | ...
  selectedTabs: kept.selectedTabs || {},  // menu name -> selected child menu name
  version: 0,
  changes: 0,
  edits: 0,              // edits whose answers the page has shown
  valueReads: 0,         // reads of values asked for, numbered
  valuesShown: 0,        // the newest of them shown
  identityReads: 0,      // the same for the header's facts
  identityShown: 0,
  job: null,
  connection: 'live',    // live | lost (no answer) | refused (old address)
  waiting: false,        // a job held the session when the page loaded
  trend: { t: [], values: {} },  // samples of the trend menu's variables
};
function keep() {
  sessionStorage.setItem('ddhost.page', JSON.stringify({ pageId, mode: ui.mode, view: ui.view, selectedTabs: ui.selectedTabs }));
}

const $ = (id) => document.getElementById(id);

// A word of the page in the chosen language, {0}, {1}, ... filled from `args`.
const t = (word, ...args) => ((words[ui.lang] && words[ui.lang][word]) || word)
  .replace(/\{(\d+)\}/g, (whole, i) => (i < args.length ? String(args[i]) : whole));
// The host's reason why a kept value is not allowed, in the page's language.
const notAllowedText = (reason) => {
  const outside = /^outside (.*)$/.exec(reason);
  return outside ? t('outside {0}', outside[1]) : t(reason);
};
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

async function api(method, path, body, signal) {
  const sep = path.includes('?') ? '&' : '?';
  let response;
  try {
    response = await fetch(`${path}${sep}lang=${ui.lang}`, {
      method,
      headers: { 'X-DDHost-Token': token, 'X-DDHost-Page': pageId, ...(body ? { 'Content-Type': 'application/json' } : {}) },
      body: body ? JSON.stringify(body) : undefined,
      signal,
    });
  } catch (failure) {
    // No answer at all: ddhost ended or the network is gone.
    setConnection('lost');
    const error = new Error(t('no connection to ddhost'));
    error.lost = true;
    throw error;
  }
  const data = await response.json().catch(() => ({ error: response.statusText }));
  // Only a server that does not know this page's token (or address) says
  // 403: it was restarted, and its new address carries a new token.
  if (response.status === 403 && path.startsWith('/api/')) setConnection('refused');
  else if (ui.connection === 'lost') setConnection('live');
  if (!response.ok) {
    const error = new Error(data.error || response.statusText);
    error.status = response.status;
    error.busy = response.status === 409;
    throw error;
  }
  return data;
}

// The connection as the page shows it: the pill, the mode buttons, fields
// read-only and a message while ddhost does not answer; all back when it
// answers again.
function setConnection(state) {
  if (ui.connection === state || ui.connection === 'refused') return;
  const was = ui.connection;
  ui.connection = state;
  const live = state === 'live';
  document.body.classList.toggle('disconnected', !live);
  $('content').inert = !live;
  for (const b of $('mode').querySelectorAll('button')) b.disabled = !live;
  const notice = $('connection-notice');
  notice.hidden = live;
  notice.textContent = state === 'refused'
    ? t('ddhost no longer knows this page (it was restarted?): open the address ddhost serve printed.')
    : t('No connection to ddhost: the values shown may be out of date and cannot be changed. The page tries again; if ddhost serve was restarted, open the address it printed.');
  showConnection();
  // A long poll sent before the loss is not to be trusted: ask anew.
  if (!live && ui.pollAbort) ui.pollAbort.abort();
  if (live && was === 'lost' && ui.identity) reloadAll();
}

function showConnection() {
  const pill = $('connection');
  pill.classList.toggle('offline', ui.mode !== 'online');
  pill.classList.toggle('lost', ui.connection !== 'live');
  if (ui.connection !== 'live') pill.textContent = t('no connection to ddhost');
  else if (ui.identity) pill.textContent = ui.mode === 'online' ? t(ui.identity.connection) : t('Offline: project values');
}

async function reloadAll() {
  try {
    await loadIdentity();
    await buildNav();
    await show(ui.view);
  } catch (error) { /* the poll tries again */ }
}

// ---- header
async function loadIdentity() {
  const asked = ++ui.identityReads;
  const id = await api('GET', '/api/identity');
  // An answer to a request older than the one shown last is older than it.
  if (asked < ui.identityShown) return;
  ui.identityShown = asked;
  ui.identity = id;
  $('device-name').textContent = id.deviceName;
  const d = id.device || {};
  $('device-facts').textContent = [id.vendor, id.description, t('Version {0}', id.version),
    d.softwareRevision && `SW ${d.softwareRevision}`, d.hardwareRevision && `HW ${d.hardwareRevision}`,
    d.busAddress !== undefined && t('Address {0}', d.busAddress), d.tag && t('Tag {0}', d.tag)].filter(Boolean).join(' · ');
  if (id.pictures.logo) $('logo').src = id.pictures.logo;
  if (id.helpPage) $('help-link').href = id.helpPage;
  // The connection text is the host's own, so it has a word here too.
  showConnection();
  document.documentElement.lang = ui.lang;
}

// ---- navigation from the module's entry menus
// The entry menus that show the device as it is now, offered online only,
// as the host tells them by their kind.
const onlineEntries = () => (ui.identity && ui.identity.onlineEntryMenus) || [];
const variableNames = (menu) => (menu.items || []).flatMap((i) => (i.kind === 'variable' ? [i.name] : variableNames(i)));

async function buildNav() {
  const nav = $('nav');
  // Only the navigation asked for last is drawn (a mode switched back and
  // forth: the first one's menus may come last).
  const ticket = ui.navTicket = (ui.navTicket || 0) + 1;
  const mode = ui.mode;
  const entries = ui.identity.entryMenus;
  const main = mode === 'online' ? entries.online : entries.offline;
  const item = (label, view, accessKey) => {
    const button = el('button', { type: 'button', accesskey: accessKey, 'data-view': JSON.stringify(view),
      onclick: () => show(view) }, label);
    if (JSON.stringify(view) === JSON.stringify(ui.view)) button.setAttribute('aria-current', 'true');
    return button;
  };
  const built = [el('h2', { text: t('Device') })];
  const root = await api('GET', `/api/menus/${main}`);
  built.push(item(root.label, { kind: 'menu', name: main }, root.accessKey));
  // Every entry menu the module names; those that show the device live
  // only in the online view. The trend menu is drawn as a chart.
  let lockMenu = null;
  for (const key of ['diagnosis', 'writeLocking', 'reset', 'observe', 'simulation', 'communication']) {
    if (!entries[key]) continue;
    if (onlineEntries().includes(key) && mode !== 'online') continue;
    const menu = await api('GET', `/api/menus/${entries[key]}`);
    if (key === 'writeLocking') lockMenu = { name: entries[key], label: menu.label, variables: variableNames(menu) };
    built.push(item(menu.label, { kind: 'menu', name: entries[key] }, menu.accessKey));
  }
  built.push(el('h2', { text: t('Tools') }));
  built.push(item(t('Diagnosis'), { kind: 'diagnosis' }));
  if (entries.trend && (mode === 'online' || !onlineEntries().includes('trend'))) built.push(item(t('Trend'), { kind: 'trend' }));
  built.push(item(t('Transfers'), { kind: 'transfers' }));
  built.push(item(t('Procedures'), { kind: 'procedures' }));
  if (ticket !== ui.navTicket) return;
  ui.lockMenu = lockMenu;
  nav.replaceChildren(...built);
  markCurrent();  // the view may have changed while the menus were read
  pageWords();
}

// The words of the page's frame, there also while a job keeps the
// navigation from loading.
function pageWords() {
  $('mode-offline').textContent = t('Offline');
  $('mode-online').textContent = t('Online');
  $('help-link').textContent = t('Help');
  $('language-label').textContent = t('Language');
  $('language').setAttribute('aria-label', t('Language'));
  $('mode').setAttribute('aria-label', t('View'));
  $('nav').setAttribute('aria-label', t('Views'));
  $('modal-abort').textContent = t('Abort');
  if (!ui.job || ui.job.status !== 'done') $('modal-ok').textContent = t('OK');
}

function markCurrent() {
  for (const b of $('nav').querySelectorAll('button')) {
    if (b.dataset.view === JSON.stringify(ui.view)) b.setAttribute('aria-current', 'true');
    else b.removeAttribute('aria-current');
  }
}

async function show(view) {
  ui.view = view = inMode(view);
  keep();
  markCurrent();
  // Only the last view asked for is drawn, whichever answer comes last.
  const ticket = ui.showTicket = (ui.showTicket || 0) + 1;
  const content = { replaceChildren: (...nodes) => { if (ticket === ui.showTicket) $('content').replaceChildren(...nodes); } };
  try {
    if (view.kind === 'menu') await showMenu(content, view.name);
    else if (view.kind === 'diagnosis') await showDiagnosis(content);
    else if (view.kind === 'trend') await showTrend(content);
    else if (view.kind === 'transfers') showTransfers(content);
    else if (view.kind === 'procedures') await showProcedures(content);
  } catch (error) {
    if (error.busy) return waitForJob();
    if (error.lost) return;  // the notice says it; the view comes back with the connection
    content.replaceChildren(el('p', { class: 'error', role: 'alert' }, error.message));
  }
}

// A method or transfer holds the session: the page shows it (its dialog is
// this page's to answer too) and loads the view once it has ended.
function waitForJob() {
  ui.waiting = true;
  const job = ui.job;
  const what = job && (job.label || job.name);
  $('content').replaceChildren(el('p', { class: 'waiting', role: 'status' },
    what ? t('Waiting for {0} to end…', what) : t('Waiting for the running method or transfer to end…')));
}

// ---- menus: tabs for tab menus, framed sections for pages, groups, windows
// and dialogs, rows for parameters, buttons for methods
async function showMenu(content, name) {
  const menu = await api('GET', `/api/menus/${name}`);
  const holder = el('div');
  const variables = [];
  holder.append(el('h2', { text: menu.label }));
  renderMenu(holder, menu, variables, false);
  content.replaceChildren(holder);
  if (!holder.isConnected) return;  // another view was asked for meanwhile
  ui.rows = variables;
  await fillValues(variables);
  telledApart(variables);
}

// Two fields with one label in one view: each gets what tells it apart,
// its group's label where the groups differ, else the condition under
// which it is valid ("Density switch: >0,5 g/cm3").
function telledApart(variables) {
  const byLabel = {};
  for (const v of variables) {
    const label = v.row.querySelector('.label');
    (byLabel[label.dataset.label] ||= []).push(v);
  }
  for (const same of Object.values(byLabel)) {
    const names = new Set(same.map((v) => v.name));
    if (names.size < 2) continue;
    const groups = same.map((v) => v.row.parentElement.closest('fieldset')?.querySelector('legend')?.textContent || '');
    const distinctGroups = new Set(groups).size === same.length;
    same.forEach((v, i) => {
      const when = (v.view?.validWhen || []).map((c) => `${c.label}: ${c.values.join(', ')}`).join('; ');
      const qualifier = distinctGroups ? groups[i] : when;
      if (!qualifier) return;
      const label = v.row.querySelector('.label');
      label.querySelector('.qualifier')?.remove();
      label.append(el('span', { class: 'qualifier' }, qualifier));
      v.row.querySelector('.editor [aria-label], .editor input, .editor select')?.setAttribute('aria-label', `${label.dataset.label} (${qualifier})`);
    });
  }
}

// New values for the rows shown, leaving alone a field someone is typing in.
const typing = (row) => row.contains(document.activeElement) && document.activeElement.tagName === 'INPUT' &&
  document.activeElement.type !== 'checkbox';
async function refreshValues(skip) {
  await fillValues((ui.rows || []).filter((v) => v.row !== skip && v.row.isConnected), true);
}

function renderMenu(parent, menu, variables, framed) {
  let target = parent;
  if (framed) {
    target = el('fieldset', { class: menu.presentation, 'data-menu': menu.name, title: menu.help },
      el('legend', { text: menu.label + (menu.valid === false ? ` ${t('(not available now)')}` : '') }));
    parent.append(target);
  }
  const items = menu.items || [];
  const tabs = items.filter((i) => i.kind === 'menu' && ['tab', 'tabs'].includes(i.presentation));
  const methods = el('div', { class: 'methods' });
  for (const item of items) {
    if (item.kind === 'variable') {
      const row = parameterRow(item);
      variables.push({ name: item.name, row, readOnly: item.readOnly });
      target.append(row);
    } else if (item.kind === 'method') {
      methods.append(el('button', { type: 'button', disabled: item.valid === false, title: item.help,
        onclick: () => startMethod(item.name, item.label) }, '▶ ' + item.label));
    } else if (item.kind === 'menu' && !tabs.includes(item) && !item.repeatsAncestor) {
      renderMenu(target, item, variables, true);
    }
  }
  if (methods.childElementCount) target.append(methods);
  if (tabs.length) {
    const selected = tabs.find((t) => t.name === ui.selectedTabs[menu.name]) || tabs[0];
    const strip = el('div', { class: 'tabs', role: 'tablist' });
    for (const tab of tabs) {
      strip.append(el('button', { type: 'button', role: 'tab', accesskey: tab.accessKey, title: tab.help,
        'aria-selected': tab === selected ? 'true' : 'false', 'data-menu': tab.name,
        onclick: () => { ui.selectedTabs[menu.name] = tab.name; show(ui.view); } }, tab.label));
    }
    target.append(strip);
    const panel = el('div', { role: 'tabpanel' });
    target.append(panel);
    renderMenu(panel, selected, variables, false);
  }
}

function parameterRow(item) {
  return el('div', { class: 'param' + (item.readOnly ? ' readonly' : ''), 'data-name': item.name,
    'data-menu-read-only': item.readOnly ? '1' : '0' },
    el('span', { class: 'label', title: item.help, 'data-label': item.label }, item.label),
    el('span', { class: 'editor' }, '…'), el('span', { class: 'marks' }));
}

// `refresh`: values fetched in the background never replace a field someone
// started typing in while they were on their way.
async function fillValues(variables, refresh = false) {
  if (!variables.length) return;
  const names = [...new Set(variables.map((v) => v.name))];
  const online = ui.mode === 'online' ? '&online=1' : '';
  const editsBefore = ui.edits;
  const asked = ++ui.valueReads;
  const { values } = await api('GET', `/api/values?names=${names.map(encodeURIComponent).join(',')}${online}`);
  // Values read before an edit's answer was shown are older than it (and
  // than what the edit changed elsewhere): the edit reads the rows anew.
  // So are values asked for before those shown last.
  if (refresh && (ui.edits !== editsBefore || asked < ui.valuesShown)) return;
  ui.valuesShown = Math.max(ui.valuesShown, asked);
  const byName = Object.fromEntries(values.map((v) => [v.name, v]));
  for (const v of variables) {
    v.view = byName[v.name];
    if (!(refresh && typing(v.row))) fillRow(v.row, byName[v.name], v.readOnly);
  }
  if (refresh) telledApart(variables);
}

function fillRow(row, p, menuReadOnly) {
  const online = ui.mode === 'online';
  const shown = online && p.device ? p.device : p;
  const readOnly = menuReadOnly || !p.writable;
  // The core says why in the chosen language, naming what decides by its
  // label; the command line's `reason` is the fallback of an older host.
  // A lock the write locking decides is opened there: the page says where,
  // not which code it takes (the reason would name the value).
  const lockMenu = ui.lockMenu;
  const locked = !p.writable && p.valid !== false && lockMenu && !lockMenu.variables.includes(p.name) &&
    (p.dependsOn || []).some((name) => lockMenu.variables.includes(name));
  const reason = p.writable ? t('read-only in this menu')
    : locked ? t('write-protected: the menu “{0}” unlocks it', lockMenu.label) : (p.shownReason || t(p.reason || 'read-only'));
  const focused = row.contains(document.activeElement) ? document.activeElement.id : null;
  row.classList.toggle('readonly', readOnly);
  row.classList.toggle('invalid', p.valid === false);
  const label = row.querySelector('.label');
  label.title = [p.help, readOnly && reason].filter(Boolean).join('\n');
  const editor = row.querySelector('.editor');
  editor.replaceChildren(makeEditor(p, shown, readOnly, reason, row));
  if (p.unit && !p.enumerators) editor.append(' ' + p.unit);
  if (focused && document.getElementById(focused)) document.getElementById(focused).focus();
  const marks = [];
  if (readOnly && locked) {
    marks.push(el('span', { class: 'lock' }, reason, ' ',
      el('button', { type: 'button', class: 'link', onclick: () => show({ kind: 'menu', name: lockMenu.name }) }, t('Open'))));
  } else if (readOnly) marks.push(el('span', { title: reason }, reason));
  if (p.valid === false && !readOnly) marks.push(el('span', {}, t('not valid now')));
  if (online && p.deviceError) marks.push(el('span', { class: 'error' }, p.shownDeviceError || p.deviceError));
  if (shown.not_allowed) marks.push(el('span', { class: 'mark-not-allowed', title: t('kept as the device holds it; an edit needs an allowed value') }, t('not allowed: {0}', notAllowedText(shown.not_allowed))));
  if (!online && p.changedOffline) marks.push(el('span', { class: 'mark-changed', title: t('changed offline, not yet written to the device') }, `● ${t('changed')}`));
  if (online && p.differsFromDevice) marks.push(el('span', { class: 'mark-differs', title: t('offline value: {0}', p.shownValue) }, t('≠ project')));
  row.querySelector('.marks').replaceChildren(...marks.flatMap((m, i) => (i ? [' ', m] : [m])));
}

// Numbers as the chosen language writes them: a decimal comma outside
// English. The host takes them with a point; a typed comma or point both do.
const localNumber = (text) => (ui.lang !== 'en' && text != null ? String(text).replace('.', ',') : text);
const typedNumber = (text) => text.trim().replace(',', '.');

function makeEditor(p, shown, readOnly, reason, row) {
  const id = `edit-${p.name}`;
  const commit = (text) => editValue(p, text, row);
  if (p.enumerators) {
    const select = el('select', { id, 'aria-label': p.label, disabled: readOnly, title: readOnly ? reason : undefined,
      onchange: (e) => commit(e.target.value) });
    // A kept value no enumerator names stays visible as it is, not as the
    // first choice; it cannot be chosen again.
    if (shown.not_allowed) select.append(el('option', { value: '', disabled: true, selected: true }, shown.shownValue));
    for (const choice of p.enumerators)
      select.append(el('option', { value: String(choice.value), title: choice.help, selected: String(choice.value) === shown.text }, choice.text));
    return select;
  }
  if (p.type === 'bits') {
    const box = el('span', { class: 'bits', id });
    const current = Number(shown.text);
    for (const bit of p.bits) {
      if (!bit.value) continue;
      box.append(el('label', { title: bit.help }, el('input', { type: 'checkbox', disabled: readOnly,
        checked: (current & bit.value) === bit.value,
        onchange: () => {
          let sum = 0;
          box.querySelectorAll('input').forEach((c, i) => { if (c.checked) sum |= p.bits.filter((b) => b.value)[i].value; });
          commit(String(sum >>> 0));
        } }), ' ', bit.text));
    }
    return box;
  }
  const numeric = ['integer', 'unsigned', 'real'].includes(p.type);
  const input = el('input', { id, 'aria-label': p.label, value: (numeric ? localNumber(shown.text) : shown.text) ?? '', disabled: readOnly,
    title: readOnly ? reason : undefined, maxlength: p.type === 'text' && p.size ? p.size : undefined,
    inputmode: numeric ? (p.type === 'real' ? 'decimal' : 'numeric') : undefined });
  const limits = [];
  if (numeric && p.min && p.max) limits.push(`${localNumber(Object.values(p.min)[0])} … ${localNumber(Object.values(p.max)[0])}`);
  if (p.type === 'text' && p.size) limits.push(t('≤ {0} characters', p.size));
  // Enter commits and the browser then reports a change of the same text:
  // one commit makes one write. Typing again makes the next one.
  let committed = null;
  const commitOnce = () => {
    if (committed === input.value) return;
    committed = input.value;
    commit(typed());
  };
  input.addEventListener('input', () => {
    committed = null;
    const problem = numeric ? numberProblem(p, input.value) : '';
    input.classList.toggle('bad', !!problem);
    showRowError(row, problem);
  });
  const typed = () => (numeric ? typedNumber(input.value) : input.value);
  input.addEventListener('keydown', (e) => { if (e.key === 'Enter') commitOnce(); if (e.key === 'Escape') show(ui.view); });
  input.addEventListener('change', commitOnce);
  const holder = el('span', {}, input);
  if (limits.length) holder.append(el('span', { class: 'limits' }, limits.join(' ')));
  return holder;
}

// The limits the module gave, checked while typing; the server checks again.
function numberProblem(p, text) {
  if (text.trim() === '') return t('enter a number');
  const number = Number(typedNumber(text));
  if (!Number.isFinite(number)) return t("'{0}' is not a number", text);
  if (p.type !== 'real' && !Number.isInteger(number)) return t('whole numbers only');
  const min = p.min && Object.values(p.min)[0];
  const max = p.max && Object.values(p.max)[0];
  if (min !== undefined && max !== undefined && (number < min || number > max)) return t('{0} is outside {1}..{2}', localNumber(text), localNumber(min), localNumber(max));
  return '';
}

// `detail`: the host's own words, kept as the message's tooltip.
function showRowError(row, message, detail) {
  let error = row.querySelector('.error');
  if (!message) { if (error) error.remove(); return; }
  if (!error) { error = el('span', { class: 'error', role: 'alert' }); row.append(error); }
  error.textContent = message;
  if (detail) error.title = detail; else error.removeAttribute('title');
}

async function editValue(p, text, row) {
  try {
    const view = await api('PUT', `/api/values/${encodeURIComponent(p.name)}`,
      { value: text, target: ui.mode === 'online' ? 'device' : 'offline' });
    fillRow(row, view, row.dataset.menuReadOnly === '1');
    ui.edits++;
    await refreshValues(row);  // other parameters may follow this one
  } catch (error) {
    // The host core's reason names the parameter, which the row already
    // shows; the page's own check says the same in the page's language.
    const named = [p.label, p.name].map((n) => `${n}${ui.lang === 'fr' ? ' : ' : ': '}`).find((n) => error.message.startsWith(n));
    const reason = named ? error.message.slice(named.length) : error.message;
    const numeric = ['integer', 'unsigned', 'real'].includes(p.type);
    showRowError(row, (numeric && numberProblem(p, text)) || reason, reason);
  }
}

// ---- methods and their dialogs
async function startMethod(name, label) {
  ui.jobTitles = { ...ui.jobTitles, [name]: label };
  try {
    const state = await api('POST', `/api/methods/${encodeURIComponent(name)}`);
    applyState(state);
  } catch (error) {
    // Another page's method or transfer holds the device: said in the page,
    // not in a browser box that stops everything until it is clicked away.
    if (error.lost) return;
    showNotice(error.busy ? t('“{0}” cannot start while another method or transfer runs; start it again once that has ended.', label)
      : t('“{0}” could not start: {1}', label, error.message));
  }
}

// A message of the page above the content, until closed or the next one.
function showNotice(text) {
  const notice = $('page-notice');
  notice.replaceChildren(el('span', {}, text), ' ',
    el('button', { type: 'button', class: 'link', onclick: () => { notice.hidden = true; } }, t('Close')));
  notice.hidden = false;
}

// The job as the server tells it: a running job's dialog is shown on every
// page (anyone may answer it), the result of an ended one only on the page
// that started or answered it, until that page closes it.
function applyState(state) {
  // Answers arrive in any order (an abort's answer may come after the long
  // poll's news that the job ended): an older state never replaces a newer.
  if (state.version < ui.version) return;
  ui.version = state.version;
  const job = ui.job = state.job;
  const back = $('modal-back');
  const running = job.status === 'running' || job.status === 'dialog';
  const ownResult = job.status === 'done' && job.mine;
  if (job.kind === 'method' && (running || ownResult)) {
    back.hidden = false;
    $('modal-title').textContent = job.label || (ui.jobTitles && ui.jobTitles[job.name]) || job.name;
    const dialog = job.dialog;
    // The transcript as the host words it for people, in the chosen language.
    const said = (from) => from && (from.shownTranscript || from.transcript);
    const transcript = said(dialog) || said(job.result) || [];
    $('modal-log').textContent = transcript.join('\n');
    $('modal-edit').hidden = !(dialog && dialog.kind === 'edit');
    if (dialog) {
      $('modal-text').textContent = dialog.kind === 'confirm'
        ? `${t('{0}?', dialog.text)}\n${t('This changes the device. OK carries it out; Abort leaves the device as it is.')}`
        : dialog.text;
      if (dialog.kind === 'edit') {
        $('modal-variable').textContent = dialog.variableLabel || dialog.variable;
        if (document.activeElement !== $('modal-input')) $('modal-input').value = dialog.current;
        $('modal-error').textContent = dialog.error || '';
      }
      $('modal-note').textContent = dialog.timeoutSeconds
        ? t('Unanswered, the dialog is aborted after {0} minutes.', Math.round(dialog.timeoutSeconds / 60)) : '';
      $('modal-ok').textContent = t('OK');
      $('modal-ok').disabled = false;
      $('modal-abort').hidden = false;
      (dialog.kind === 'edit' ? $('modal-input') : $('modal-ok')).focus();
    } else if (running) {
      $('modal-text').textContent = t('Running…');
      $('modal-note').textContent = '';
      $('modal-ok').disabled = true;
    } else {
      const r = job.result || {};
      $('modal-text').textContent = r.error ? t('Failed: {0}', r.shownError || r.error)
        : r.timedOut ? t('Aborted: the dialog was not answered in time.')
        : r.aborted ? t('Aborted.') : t('Finished with result {0}.', r.result) +
        (r.reports && r.reports.length ? '\n' + r.reports.join('\n') : '');
      $('modal-note').textContent = '';
      $('modal-ok').textContent = t('Close');
      $('modal-ok').disabled = false;
      $('modal-abort').hidden = true;
      $('modal-ok').focus();
    }
  } else {
    back.hidden = true;
  }
  if (['upload', 'download', 'compare'].includes(job.kind)) showTransferState(job);
  if (ui.waiting && !running) {
    ui.waiting = false;
    ui.changes = state.changes;
    reloadAll();
    return;
  }
  if (state.changes !== ui.changes) {
    const first = ui.changes === 0;
    ui.changes = state.changes;
    if (!first && !running && ui.view) {
      // A download or a reset may have changed what the header shows.
      loadIdentity().catch(() => {});
      if (ui.view.kind === 'menu') refreshValues().catch(() => {});
      else if (ui.view.kind === 'diagnosis') show(ui.view);
    }
  }
}

// The page has shown the ended job's result: the server forgets it for
// this page, so no reload brings it back.
async function dismissJob(job) {
  try { applyState(await api('POST', '/api/job/dismiss', { job: job.id })); } catch (error) { /* a newer job runs */ }
}

$('modal-ok').addEventListener('click', async () => {
  const job = ui.job;
  if (job.status === 'done') { $('modal-back').hidden = true; await dismissJob(job); show(ui.view); return; }
  const body = job.dialog && job.dialog.kind === 'edit' ? { value: $('modal-input').value } : { answer: 0 };
  try { applyState(await api('POST', '/api/job/answer', body)); } catch (error) { $('modal-error').textContent = error.message; }
});
async function abortJob() {
  try { applyState(await api('POST', '/api/job/abort')); } catch (error) { /* already ended */ }
}
$('modal-abort').addEventListener('click', abortJob);
$('modal-input').addEventListener('keydown', (e) => { if (e.key === 'Enter') $('modal-ok').click(); });
document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && !$('modal-back').hidden && !$('modal-abort').hidden) $('modal-abort').click();
});

// The server's state by long polling: dialogs, progress, changed values.
async function poll() {
  while (ui.connection !== 'refused') {
    try {
      ui.pollAbort = new AbortController();
      applyState(await api('GET', `/api/job?since=${ui.version}&wait=20000`, undefined, ui.pollAbort.signal));
    } catch (error) {
      // A restarted server counts from the start again.
      if (error.lost) ui.version = 0;
      await new Promise((r) => setTimeout(r, 2000));
    }
  }
}

// ---- transfers
function showTransfers(content) {
  const holder = el('div', {}, el('h2', { text: t('Transfers') }),
    el('p', {}, t('{0} reads the device into the project; {1} writes the project to the device; {2} lists the parameters that differ.',
      t('Upload'), t('Download'), t('Compare'))),
    el('div', { class: 'methods' },
      ...[['upload', 'Upload', 'U'], ['download', 'Download', 'D'], ['compare', 'Compare', 'C']].map(([kind, label, key]) =>
        el('button', { type: 'button', id: `transfer-${kind}`, accesskey: key, onclick: () => startTransfer(kind) }, t(label)))),
    el('div', { id: 'transfer-result' }));
  content.replaceChildren(holder);
  if (ui.job && ['upload', 'download', 'compare'].includes(ui.job.kind)) showTransferState(ui.job);
}

async function startTransfer(kind) {
  ui.transferLang = ui.lang;
  try { applyState(await api('POST', `/api/transfers/${kind}`)); } catch (error) {
    const result = $('transfer-result');
    if (result) result.replaceChildren(el('p', { role: 'alert', class: 'error' }, error.message));
  }
}

const transferLabel = (kind) => ({ upload: 'Upload', download: 'Download', compare: 'Compare' })[kind] || kind;

function showTransferState(job) {
  const bar = $('transfer-bar');
  const p = job.progress;
  bar.hidden = job.status === 'done';
  if (p) { $('transfer-progress').max = p.total; $('transfer-progress').value = p.done; $('transfer-text').textContent = `${t(transferLabel(job.kind))}: ${p.done}/${p.total} ${p.currentLabel || p.current}`; }
  const result = $('transfer-result');
  if (!result || job.status !== 'done' || !job.result || !job.mine) return;
  // A report written in the language chosen before is not shown in this one.
  if (ui.transferLang !== ui.lang) return result.replaceChildren();
  const r = job.result;
  const label = t(transferLabel(job.kind));
  if (r.error) return result.replaceChildren(el('p', { role: 'alert' }, t('{0} failed: {1}', label, r.shownError || r.error)));
  const cell = (value, notAllowed) => el('td', { text: value == null ? '–' : String(Object.values(value)[0]) + (notAllowed ? ` (${notAllowedText(notAllowed)})` : '') });
  let summary;
  let rows = [];
  if (job.kind === 'compare') {
    const differing = (r.parameters || []).filter((p) => p.differs);
    summary = differing.length ? t('{0} of {1} parameters differ', differing.length, r.parameters.length)
      : t('No difference between project and device ({0} parameters)', r.parameters.length);
    rows = differing.map((p) => el('tr', {}, el('td', { text: p.label || p.name, title: p.name }),
      cell(p.offline, p.not_allowed && p.not_allowed.offline),
      p.error ? el('td', { class: 'error', text: p.shownError || p.error }) : cell(p.device, p.not_allowed && p.not_allowed.device)));
  } else {
    summary = t(r.ok ? '{0}: done ({1} parameters)' : '{0}: failure reported ({1} parameters)', label, r.moved.length);
    // Each parameter by its label, its name kept as the tooltip.
    const labels = r.movedLabels || [];
    const editedLabels = r.editedLabels || [];
    rows = r.moved.map((name, i) => el('tr', {}, el('td', { text: labels[i] || name, title: name }), el('td', { text: t('transferred') })));
    // A download's edited parameters the list left out, under their own heading.
    const edited = r.edited || [];
    const notWritten = r.notWritten || [];
    if (edited.length || notWritten.length) {
      rows.push(el('tr', { class: 'edited-heading' }, el('th', { colspan: 2, text: t('Edited parameters, written each through its own command') })),
        ...edited.map((name, i) => el('tr', { class: 'edited' }, el('td', { text: editedLabels[i] || name, title: name }), el('td', { text: t('written') }))),
        ...notWritten.map((n) => el('tr', { class: 'edited' }, el('td', { text: n.label || n.name, title: n.name }), el('td', { class: 'error', text: n.shownReason || n.reason }))));
    }
    if (r.writeLock) rows.push(el('tr', {}, el('td', { colspan: 2, text: t('Write lock: {0} before, {1} after', r.writeLock.before, r.writeLock.after ?? '–') })));
    // The host's lines in the page's language, items by their labels.
    rows.push(...(r.shownErrors || r.errors).map((error) => el('tr', {}, el('td', { class: 'error', text: error, colspan: '2' }))));
  }
  const head = (job.kind === 'compare' ? ['Parameter', 'Project', 'Device'] : ['Parameter', 'Status']).map((h) => t(h));
  result.replaceChildren(el('p', { id: 'transfer-summary', role: 'status' }, summary),
    rows.length ? el('table', { class: 'result' }, el('tr', {}, ...head.map((h) => el('th', { text: h }))), ...rows) : '');
}

// ---- procedures: every method of the device
async function showProcedures(content) {
  const { methods } = await api('GET', '/api/methods');
  const button = (m) => el('button', { type: 'button', 'data-method': m.name, disabled: !m.valid, title: m.help,
    onclick: () => startMethod(m.name, m.label) }, m.label);
  // The edit and transfer actions are not a person's to start: the host
  // runs them in the cycles they belong to.
  content.replaceChildren(el('h2', { text: t('Procedures') }),
    el('div', { class: 'methods' }, ...methods.filter((m) => !m.action).map(button)));
}

// ---- diagnosis: the set bits with their texts, the process value live
async function showDiagnosis(content) {
  const d = await api('GET', '/api/diagnosis');
  const bitsList = (p) => p ? el('fieldset', {}, el('legend', { text: p.label }),
    p.setBits.length ? el('ul', {}, ...p.setBits.map((b) => el('li', { title: b.help }, b.text))) : el('p', { class: 'no-bits' }, t('no bit set'))) : '';
  const pv = d.trans1_DI_value;
  const value = pv && (pv.device || pv);
  const quality = d.trans1_DI_status_quality;
  const figure = ui.identity.entryMenus.trend ? trendFigure() : '';
  content.replaceChildren(el('h2', { text: t('Diagnosis') }),
    bitsList(d.phys_diagnosis), bitsList(d.phys_diagnosis_extension),
    pv ? el('fieldset', {}, el('legend', { text: pv.label }),
      el('p', { id: 'process-value' }, `${value.shownValue}`, quality ? ` — ${(quality.device || quality).shownValue}` : ''),
      figure) : '');
  if (figure) await sampleTrend(figure);
  clearTimeout(ui.diagnosisTimer);
  ui.diagnosisTimer = setTimeout(() => { if (ui.view && ui.view.kind === 'diagnosis' && ui.mode === 'online') show(ui.view); }, 2000);
}

// ---- trend: the variables of the module's trend menu, read from the
// device every two seconds, each a series with its unit on an axis of its
// own unit
async function showTrend(content) {
  const figure = trendFigure();
  content.replaceChildren(el('h2', { text: t('Trend') }), figure);
  await sampleTrend(figure);
  clearTimeout(ui.diagnosisTimer);
  ui.diagnosisTimer = setTimeout(() => { if (ui.view && ui.view.kind === 'trend' && ui.mode === 'online') show(ui.view); }, 2000);
}

// A figure for the trend. A refresh of the view showing the chart keeps it
// in the new figure, so that it does not blank while the device is read;
// another view starts with an empty one, drawn for its own width.
function trendFigure() {
  const figure = el('figure', { class: 'trend' });
  if (ui.chart && ui.chart.root.isConnected) figure.append(ui.chart.root);
  return figure;
}

async function sampleTrend(figure) {
  if (!ui.trendNames) ui.trendNames = variableNames(await api('GET', `/api/menus/${ui.identity.entryMenus.trend}`));
  const { values } = await api('GET', `/api/values?names=${ui.trendNames.map(encodeURIComponent).join(',')}&online=1`);
  const now = Date.now() / 1000;
  const trend = ui.trend;
  trend.t.push(now);
  for (const v of values) {
    const shown = v.device && v.device.value;
    const number = shown ? Number(Object.values(shown)[0]) : NaN;
    (trend.values[v.name] ||= new Array(trend.t.length - 1).fill(null)).push(Number.isFinite(number) ? number : null);
  }
  // Only the last five minutes are kept.
  let old = 0;
  while (old < trend.t.length && trend.t[old] <= now - trendSeconds) old++;
  trend.t.splice(0, old);
  for (const name of Object.keys(trend.values)) trend.values[name].splice(0, old);
  drawTrend(figure, values);
}

const trendSeconds = 5 * 60;
// The chart's axis titles as uPlot draws them, and how wide a text is in it.
const axisFont = 'bold 12px system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, "Noto Sans", sans-serif';
const textWidth = (text, font) => {
  const context = (textWidth.canvas ||= document.createElement('canvas')).getContext('2d');
  context.font = font;
  return context.measureText(text).width;
};
// A chart (uPlot, embedded by ddhost) with a time axis and one value axis
// per unit: a discrete value shows its states by their texts, a frequency
// its Hz. Kept across refreshes and only given new data; a new language
// builds it anew.
function drawTrend(figure, views) {
  const now = Date.now() / 1000;
  const trend = ui.trend;
  const data = [trend.t, ...views.map((v) => trend.values[v.name] || [])];
  // The figure's own width: the chart never reaches past it.
  const width = Math.max(240, Math.min(800, Math.floor(figure.clientWidth || 640)));
  const height = 300;
  const note = trend.t.length === 0 ? t('no samples yet') : trend.t.length === 1 ? t('one sample so far') : '';
  const clock = (seconds) => new Date(seconds * 1000).toLocaleTimeString(ui.lang,
    { hour: '2-digit', minute: '2-digit', second: '2-digit' });
  // A whole-numbered value without unit (the discrete measured value) is a
  // state: its own axis, whole steps, 0 and 1 at least.
  const discrete = (v) => v.enumerators || (!v.unit && ['unsigned', 'integer'].includes(v.type));
  const scaleOf = (v) => (discrete(v) ? `states-${v.name}` : v.unit || v.name);
  const seriesLabel = (v) => [v.label, !v.enumerators && v.unit].filter(Boolean).join(' / ');
  // An axis's title runs along the plot's height: one too long for it is
  // the unit alone (the legend names the series in full).
  const plotHeight = height - 100;
  const axisLabel = (v) => (v.unit && !v.enumerators && textWidth(seriesLabel(v), axisFont) > plotHeight ? v.unit : seriesLabel(v));
  // The legend shows the sample under the cursor, else the latest one.
  const sampleAt = (u, i, idx) => {
    const column = u.data[i] || [];
    if (idx != null) return column[idx];
    for (let k = column.length - 1; k >= 0; k--) if (column[k] != null) return column[k];
    return null;
  };
  // As the fields write numbers: a decimal comma outside English, no grouping.
  const number = (n) => n.toLocaleString(ui.lang, { maximumFractionDigits: 3, useGrouping: false });
  const key = `${ui.lang}|${views.map(seriesLabel).join('|')}`;
  if (!ui.chart || ui.chartKey !== key) {
    if (ui.chart) ui.chart.destroy();
    ui.chartKey = key;
    const scales = { x: { time: true, range: () => [Date.now() / 1000 - trendSeconds, Date.now() / 1000] } };
    const axes = [{ label: t('Time'), space: 90, values: (u, splits) => splits.map(clock) }];
    const colours = ['#1f5f8b', '#b35900', '#2e7d32', '#6a1b9a'];
    for (const v of views) {
      const scale = scaleOf(v);
      if (scales[scale]) continue;
      const side = axes.length === 1 ? 3 : 1;
      if (v.enumerators) {
        // The states the value takes, each at its own height, named.
        const numbers = v.enumerators.map((e) => e.value);
        const lo = Math.min(...numbers);
        const hi = Math.max(...numbers);
        const names = Object.fromEntries(v.enumerators.map((e) => [e.value, e.text]));
        scales[scale] = { range: () => [lo - 0.25, hi + 0.25] };
        axes.push({ scale, side, label: axisLabel(v), size: 90, splits: () => numbers,
          values: (u, splits) => splits.map((n) => names[n] ?? n), stroke: colours[axes.length - 1] });
      } else if (discrete(v)) {
        scales[scale] = { range: (u, lo, hi) => [Math.min(lo ?? 0, 0) - 0.15, Math.max(hi ?? 1, (lo ?? 0) + 1) + 0.15] };
        axes.push({ scale, side, label: axisLabel(v), size: 60, incrs: [1], values: (u, splits) => splits.map((n) => (Number.isInteger(n) ? n : '')),
          stroke: colours[axes.length - 1] });
      } else {
        // One value, or the same value throughout, still gets a span to sit in.
        scales[scale] = { range: (u, lo, hi) => (lo == null ? [0, 1] : lo === hi ? [lo - 1, hi + 1] : uPlot.rangeNum(lo, hi, 0.1, true)) };
        axes.push({ scale, side, label: axisLabel(v), size: 70, stroke: colours[axes.length - 1],
          values: (u, splits) => splits.map(number) });
      }
    }
    const shown = (v) => (n) => (n == null ? '–' : v.enumerators ? (v.enumerators.find((e) => e.value === n) || {}).text ?? number(n) : number(n));
    ui.chart = new uPlot({
      width, height, scales, axes,
      series: [
        { label: t('Time'), value: (u, raw, i, idx) => { const at = sampleAt(u, 0, idx); return at == null ? '–' : clock(at); } },
        ...views.map((v, i) => ({ label: seriesLabel(v), scale: scaleOf(v), stroke: colours[i % colours.length], width: 2,
          paths: discrete(v) ? uPlot.paths.stepped({ align: 1 }) : undefined,
          value: (u, raw, s, idx) => shown(v)(sampleAt(u, s, idx)),
          points: { show: true, size: 6, fill: colours[i % colours.length] } })),
      ],
    }, data);
  } else {
    ui.chart.setData(data);
    if (ui.chart.width !== width) ui.chart.setSize({ width, height });
  }
  ui.chart.setScale('x', { min: now - trendSeconds, max: now });
  if (ui.chart.cursor.idx == null) ui.chart.setLegend({ idx: null });
  figure.replaceChildren(ui.chart.root, el('figcaption', {}, t('Trend of the last five minutes') + (note ? ` (${note})` : '')));
  figure.setAttribute('aria-label', t('Trend of the last five minutes'));
}

// ---- start
async function switchMode(mode) {
  ui.mode = mode;
  showMode();
  await loadIdentity();
  ui.view = inMode(ui.view);
  keep();
  await buildNav();
  await show(ui.view);
}

// A view as the current mode shows it: the other mode's main menu becomes
// this mode's, and the views of the device as it is now have no offline
// counterpart. A button of the navigation still drawn for the mode just
// left may ask for either.
function inMode(view) {
  const entries = ui.identity && ui.identity.entryMenus;
  if (!view || !entries) return view;
  const main = { kind: 'menu', name: ui.mode === 'online' ? entries.online : entries.offline };
  if (view.kind === 'menu' && [entries.offline, entries.online].includes(view.name)) return main;
  const onlineOnly = onlineEntries().map((key) => entries[key]).filter(Boolean);
  const trendOnline = onlineEntries().includes('trend');
  if (ui.mode === 'offline' && ((view.kind === 'trend' && trendOnline) || (view.kind === 'menu' && onlineOnly.includes(view.name)))) return main;
  return view;
}

function showMode() {
  $('mode-offline').setAttribute('aria-pressed', String(ui.mode === 'offline'));
  $('mode-online').setAttribute('aria-pressed', String(ui.mode === 'online'));
}

async function start() {
  $('language').value = ui.lang;
  $('language').addEventListener('change', async (e) => {
    ui.lang = e.target.value;
    localStorage.setItem('ddhost.lang', ui.lang);
    await loadIdentity();
    await buildNav();
    await show(ui.view);
  });
  $('mode-offline').addEventListener('click', () => switchMode('offline'));
  $('mode-online').addEventListener('click', () => switchMode('online'));
  showMode();
  pageWords();
  try {
    await loadIdentity();
  } catch (error) {
    $('content').replaceChildren(el('p', { role: 'alert' }, t('ddhost refused: {0}. Open the address ddhost serve printed.', error.message)));
    return;
  }
  ui.view ||= { kind: 'menu', name: ui.identity.entryMenus.offline };
  // A job holds the session: attach to it first, load the rest when it ends.
  applyState(await api('GET', '/api/job'));
  try {
    await buildNav();
    await show(ui.view);
  } catch (error) {
    if (error.busy) waitForJob(); else $('content').replaceChildren(el('p', { class: 'error', role: 'alert' }, error.message));
  }
  poll();
  // The online view shows the device's values as they are now.
  // The trend's chart takes the width it is given when drawn.
  window.addEventListener('resize', () => { if (ui.view && ['diagnosis', 'trend'].includes(ui.view.kind)) show(ui.view); });
  setInterval(() => {
    if (ui.mode === 'online' && ui.connection === 'live' && !ui.waiting && ui.view && ui.view.kind === 'menu' && !ui.job?.dialog)
      refreshValues().catch(() => {});
  }, 3000);
}
start();
