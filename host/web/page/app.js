// The device's user interface: everything shown comes from ddhost's API,
// which asks the device module. The page only lays it out.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const ui = {
  lang: localStorage.getItem('ddhost.lang') || 'en',
  mode: 'offline',       // offline: the host's values; online: the device's
  identity: null,
  view: null,            // {kind: 'menu', name} | {kind: 'diagnosis'} | ...
  selectedTabs: {},      // menu name -> selected child menu name
  version: 0,
  changes: 0,
  job: null,
  trend: [],             // [{t, v}] of the process value
};

const $ = (id) => document.getElementById(id);

// The page's own words; the device's texts all come from the module. Keys
// are the English text, {0}, {1}, ... the places of what t() is given.
const words = {
  de: {
    'Run by the host around edits and transfers': 'Vom Host rund um Änderungen und Übertragungen ausgeführt',
    Device: 'Gerät', Tools: 'Werkzeuge', Diagnosis: 'Diagnose', Transfers: 'Übertragung', Procedures: 'Prozeduren',
    Offline: 'Offline', Online: 'Online', Help: 'Hilfe', Language: 'Sprache', View: 'Ansicht', Views: 'Ansichten',
    Upload: 'Vom Gerät laden', Download: 'Zum Gerät laden', Compare: 'Vergleichen', Abort: 'Abbrechen', Close: 'Schließen',
    'Version {0}': 'Version {0}', 'Address {0}': 'Adresse {0}', 'Tag {0}': 'Tag {0}',
    'Offline: project values': 'Offline: Projektwerte',
    'connected to the simulated device': 'verbunden mit dem simulierten Gerät',
    'no connection to ddhost': 'keine Verbindung zu ddhost',
    '(not available now)': '(derzeit nicht verfügbar)',
    'read-only': 'schreibgeschützt', 'read-only in this menu': 'in diesem Menü schreibgeschützt',
    'not valid now': 'derzeit nicht gültig',
    'changed offline, not yet written to the device': 'offline geändert, noch nicht ins Gerät geschrieben',
    changed: 'geändert', 'offline value: {0}': 'Offline-Wert: {0}', '≠ project': '≠ Projekt',
    '≤ {0} characters': '≤ {0} Zeichen',
    'enter a number': 'Zahl eingeben', "'{0}' is not a number": "'{0}' ist keine Zahl",
    'whole numbers only': 'nur ganze Zahlen', '{0} is outside {1}..{2}': '{0} liegt außerhalb von {1}..{2}',
    'Running…': 'Läuft…', 'Failed: {0}': 'Fehlgeschlagen: {0}', 'Aborted.': 'Abgebrochen.',
    'Finished with result {0}.': 'Beendet mit Ergebnis {0}.',
    '{0} reads the device into the project; {1} writes the project to the device; {2} lists the parameters that differ.':
      '„{0}“ liest das Gerät ins Projekt, „{1}“ schreibt das Projekt ins Gerät, „{2}“ listet die abweichenden Parameter.',
    '{0} failed: {1}': '{0} fehlgeschlagen: {1}',
    '{0}: done ({1} parameters)': '{0}: fertig ({1} Parameter)',
    '{0}: failure reported ({1} parameters)': '{0}: Fehler gemeldet ({1} Parameter)',
    '{0} of {1} parameters differ': '{0} von {1} Parametern weichen ab',
    'No difference between project and device ({0} parameters)': 'Kein Unterschied zwischen Projekt und Gerät ({0} Parameter)',
    'Edited parameters, written each through its own command': 'Bearbeitete Parameter, jeder mit seinem eigenen Befehl geschrieben',
    written: 'geschrieben', 'Write lock: {0} before, {1} after': 'Schreibsperre: {0} vorher, {1} nachher',
    transferred: 'übertragen', Parameter: 'Parameter', Project: 'Projekt',
    'no bit set': 'kein Bit gesetzt', 'Trend of the last five minutes': 'Verlauf der letzten fünf Minuten',
    Time: 'Zeit', 'no samples yet': 'noch keine Messwerte', 'one sample so far': 'bisher ein Messwert',
    'ddhost refused: {0}. Open the address ddhost serve printed.':
      'ddhost hat abgelehnt: {0}. Öffnen Sie die Adresse, die ddhost serve ausgegeben hat.',
  },
  fr: {
    'Run by the host around edits and transfers': 'Exécutées par l’hôte autour des modifications et des transferts',
    Device: 'Appareil', Tools: 'Outils', Diagnosis: 'Diagnostic', Transfers: 'Transferts', Procedures: 'Procédures',
    Offline: 'Hors ligne', Online: 'En ligne', Help: 'Aide', Language: 'Langue', View: 'Vue', Views: 'Vues',
    Upload: 'Charger depuis l’appareil', Download: 'Charger dans l’appareil', Compare: 'Comparer', Abort: 'Annuler',
    Close: 'Fermer', 'Version {0}': 'Version {0}', 'Address {0}': 'Adresse {0}', 'Tag {0}': 'Repère {0}',
    'Offline: project values': 'Hors ligne : valeurs du projet',
    'connected to the simulated device': 'connecté à l’appareil simulé',
    'no connection to ddhost': 'pas de connexion à ddhost',
    '(not available now)': '(non disponible actuellement)',
    'read-only': 'en lecture seule', 'read-only in this menu': 'en lecture seule dans ce menu',
    'not valid now': 'non valide actuellement',
    'changed offline, not yet written to the device': 'modifié hors ligne, pas encore écrit dans l’appareil',
    changed: 'modifié', 'offline value: {0}': 'valeur hors ligne : {0}', '≠ project': '≠ projet',
    '≤ {0} characters': '≤ {0} caractères',
    'enter a number': 'saisir un nombre', "'{0}' is not a number": "'{0}' n’est pas un nombre",
    'whole numbers only': 'nombres entiers uniquement', '{0} is outside {1}..{2}': '{0} est en dehors de {1}..{2}',
    'Running…': 'En cours…', 'Failed: {0}': 'Échec : {0}', 'Aborted.': 'Annulé.',
    'Finished with result {0}.': 'Terminé avec le résultat {0}.',
    '{0} reads the device into the project; {1} writes the project to the device; {2} lists the parameters that differ.':
      '« {0} » lit l’appareil dans le projet ; « {1} » écrit le projet dans l’appareil ; « {2} » liste les paramètres qui diffèrent.',
    '{0} failed: {1}': '{0} a échoué : {1}',
    '{0}: done ({1} parameters)': '{0} : terminé ({1} paramètres)',
    '{0}: failure reported ({1} parameters)': '{0} : échec signalé ({1} paramètres)',
    '{0} of {1} parameters differ': '{0} paramètres sur {1} diffèrent',
    'No difference between project and device ({0} parameters)': 'Aucune différence entre le projet et l’appareil ({0} paramètres)',
    'Edited parameters, written each through its own command': 'Paramètres modifiés, écrits chacun par sa propre commande',
    written: 'écrit', 'Write lock: {0} before, {1} after': 'Verrouillage en écriture : {0} avant, {1} après',
    transferred: 'transféré', Parameter: 'Paramètre', Project: 'Projet',
    'no bit set': 'aucun bit activé', 'Trend of the last five minutes': 'Tendance des cinq dernières minutes',
    Time: 'Heure', 'no samples yet': 'pas encore de mesures', 'one sample so far': 'une seule mesure jusqu’ici',
    'ddhost refused: {0}. Open the address ddhost serve printed.':
      'ddhost a refusé : {0}. Ouvrez l’adresse affichée par ddhost serve.',
  },
  it: {
    'Run by the host around edits and transfers': 'Eseguite dall’host attorno a modifiche e trasferimenti',
    Device: 'Dispositivo', Tools: 'Strumenti', Diagnosis: 'Diagnosi', Transfers: 'Trasferimenti', Procedures: 'Procedure',
    Offline: 'Offline', Online: 'Online', Help: 'Guida', Language: 'Lingua', View: 'Vista', Views: 'Viste',
    Upload: 'Carica dal dispositivo', Download: 'Scrivi nel dispositivo', Compare: 'Confronta', Abort: 'Interrompi',
    Close: 'Chiudi', 'Version {0}': 'Versione {0}', 'Address {0}': 'Indirizzo {0}', 'Tag {0}': 'Tag {0}',
    'Offline: project values': 'Offline: valori del progetto',
    'connected to the simulated device': 'connesso al dispositivo simulato',
    'no connection to ddhost': 'nessuna connessione a ddhost',
    '(not available now)': '(al momento non disponibile)',
    'read-only': 'di sola lettura', 'read-only in this menu': 'di sola lettura in questo menu',
    'not valid now': 'al momento non valido',
    'changed offline, not yet written to the device': 'modificato offline, non ancora scritto nel dispositivo',
    changed: 'modificato', 'offline value: {0}': 'valore offline: {0}', '≠ project': '≠ progetto',
    '≤ {0} characters': '≤ {0} caratteri',
    'enter a number': 'inserire un numero', "'{0}' is not a number": "'{0}' non è un numero",
    'whole numbers only': 'solo numeri interi', '{0} is outside {1}..{2}': '{0} è fuori da {1}..{2}',
    'Running…': 'In esecuzione…', 'Failed: {0}': 'Non riuscito: {0}', 'Aborted.': 'Interrotto.',
    'Finished with result {0}.': 'Terminato con risultato {0}.',
    '{0} reads the device into the project; {1} writes the project to the device; {2} lists the parameters that differ.':
      '«{0}» legge il dispositivo nel progetto; «{1}» scrive il progetto nel dispositivo; «{2}» elenca i parametri diversi.',
    '{0} failed: {1}': '{0} non riuscito: {1}',
    '{0}: done ({1} parameters)': '{0}: completato ({1} parametri)',
    '{0}: failure reported ({1} parameters)': '{0}: errore segnalato ({1} parametri)',
    '{0} of {1} parameters differ': '{0} parametri su {1} sono diversi',
    'No difference between project and device ({0} parameters)': 'Nessuna differenza tra progetto e dispositivo ({0} parametri)',
    'Edited parameters, written each through its own command': 'Parametri modificati, scritti ciascuno col proprio comando',
    written: 'scritto', 'Write lock: {0} before, {1} after': 'Blocco scrittura: {0} prima, {1} dopo',
    transferred: 'trasferito', Parameter: 'Parametro', Project: 'Progetto',
    'no bit set': 'nessun bit impostato', 'Trend of the last five minutes': 'Andamento degli ultimi cinque minuti',
    Time: 'Ora', 'no samples yet': 'ancora nessun campione', 'one sample so far': 'finora un solo campione',
    'ddhost refused: {0}. Open the address ddhost serve printed.':
      'ddhost ha rifiutato: {0}. Aprire l’indirizzo indicato da ddhost serve.',
  },
  es: {
    'Run by the host around edits and transfers': 'Ejecutados por el host en torno a cambios y transferencias',
    Device: 'Equipo', Tools: 'Herramientas', Diagnosis: 'Diagnóstico', Transfers: 'Transferencias', Procedures: 'Procedimientos',
    Offline: 'Fuera de línea', Online: 'En línea', Help: 'Ayuda', Language: 'Idioma', View: 'Vista', Views: 'Vistas',
    Upload: 'Cargar desde el equipo', Download: 'Cargar en el equipo', Compare: 'Comparar', Abort: 'Cancelar',
    Close: 'Cerrar', 'Version {0}': 'Versión {0}', 'Address {0}': 'Dirección {0}', 'Tag {0}': 'Etiqueta {0}',
    'Offline: project values': 'Fuera de línea: valores del proyecto',
    'connected to the simulated device': 'conectado al equipo simulado',
    'no connection to ddhost': 'sin conexión con ddhost',
    '(not available now)': '(no disponible ahora)',
    'read-only': 'de solo lectura', 'read-only in this menu': 'de solo lectura en este menú',
    'not valid now': 'no válido ahora',
    'changed offline, not yet written to the device': 'modificado fuera de línea, aún no escrito en el equipo',
    changed: 'modificado', 'offline value: {0}': 'valor fuera de línea: {0}', '≠ project': '≠ proyecto',
    '≤ {0} characters': '≤ {0} caracteres',
    'enter a number': 'introduzca un número', "'{0}' is not a number": "'{0}' no es un número",
    'whole numbers only': 'solo números enteros', '{0} is outside {1}..{2}': '{0} está fuera de {1}..{2}',
    'Running…': 'En ejecución…', 'Failed: {0}': 'Error: {0}', 'Aborted.': 'Cancelado.',
    'Finished with result {0}.': 'Terminado con resultado {0}.',
    '{0} reads the device into the project; {1} writes the project to the device; {2} lists the parameters that differ.':
      '«{0}» lee el equipo en el proyecto; «{1}» escribe el proyecto en el equipo; «{2}» lista los parámetros que difieren.',
    '{0} failed: {1}': '{0} ha fallado: {1}',
    '{0}: done ({1} parameters)': '{0}: terminado ({1} parámetros)',
    '{0}: failure reported ({1} parameters)': '{0}: error notificado ({1} parámetros)',
    '{0} of {1} parameters differ': '{0} de {1} parámetros difieren',
    'No difference between project and device ({0} parameters)': 'Ninguna diferencia entre proyecto y equipo ({0} parámetros)',
    'Edited parameters, written each through its own command': 'Parámetros editados, escritos cada uno con su propio comando',
    written: 'escrito', 'Write lock: {0} before, {1} after': 'Bloqueo de escritura: {0} antes, {1} después',
    transferred: 'transferido', Parameter: 'Parámetro', Project: 'Proyecto',
    'no bit set': 'ningún bit activo', 'Trend of the last five minutes': 'Tendencia de los últimos cinco minutos',
    Time: 'Hora', 'no samples yet': 'aún no hay muestras', 'one sample so far': 'por ahora una sola muestra',
    'ddhost refused: {0}. Open the address ddhost serve printed.':
      'ddhost ha rechazado: {0}. Abra la dirección que mostró ddhost serve.',
  },
};
// A word of the page in the chosen language, {0}, {1}, ... filled from `args`.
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

async function api(method, path, body) {
  const sep = path.includes('?') ? '&' : '?';
  const response = await fetch(`${path}${sep}lang=${ui.lang}`, {
    method,
    headers: { 'X-DDHost-Token': token, ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  const data = await response.json().catch(() => ({ error: response.statusText }));
  if (!response.ok) {
    const error = new Error(data.error || response.statusText);
    error.status = response.status;
    throw error;
  }
  return data;
}

// ---- header
async function loadIdentity() {
  const id = ui.identity = await api('GET', '/api/identity');
  $('device-name').textContent = id.deviceName;
  const d = id.device || {};
  $('device-facts').textContent = [id.vendor, id.description, t('Version {0}', id.version),
    d.softwareRevision && `SW ${d.softwareRevision}`, d.hardwareRevision && `HW ${d.hardwareRevision}`,
    d.busAddress !== undefined && t('Address {0}', d.busAddress), d.tag && t('Tag {0}', d.tag)].filter(Boolean).join(' · ');
  if (id.pictures.logo) $('logo').src = id.pictures.logo;
  if (id.helpPage) $('help-link').href = id.helpPage;
  // The connection text is the host's own, so it has a word here too.
  $('connection').textContent = ui.mode === 'online' ? t(id.connection) : t('Offline: project values');
  $('connection').classList.toggle('offline', ui.mode !== 'online');
  document.documentElement.lang = ui.lang;
}

// ---- navigation from the module's entry menus
async function buildNav() {
  const nav = $('nav');
  nav.replaceChildren();
  const entries = ui.identity.entryMenus;
  const main = ui.mode === 'online' ? entries.online : entries.offline;
  const item = (label, view, accessKey) => {
    const button = el('button', { type: 'button', accesskey: accessKey, 'data-view': JSON.stringify(view),
      onclick: () => show(view) }, label);
    if (JSON.stringify(view) === JSON.stringify(ui.view)) button.setAttribute('aria-current', 'true');
    return button;
  };
  nav.append(el('h2', { text: t('Device') }));
  const root = await api('GET', `/api/menus/${main}`);
  nav.append(item(root.label, { kind: 'menu', name: main }, root.accessKey));
  for (const key of ['diagnosis', 'writeLocking', 'reset', 'communication']) {
    if (!entries[key]) continue;
    const menu = await api('GET', `/api/menus/${entries[key]}`);
    nav.append(item(menu.label, { kind: 'menu', name: entries[key] }, menu.accessKey));
  }
  nav.append(el('h2', { text: t('Tools') }));
  nav.append(item(t('Diagnosis'), { kind: 'diagnosis' }));
  nav.append(item(t('Transfers'), { kind: 'transfers' }));
  nav.append(item(t('Procedures'), { kind: 'procedures' }));
  $('mode-offline').textContent = t('Offline');
  $('mode-online').textContent = t('Online');
  $('help-link').textContent = t('Help');
  $('language-label').textContent = t('Language');
  $('language').setAttribute('aria-label', t('Language'));
  $('mode').setAttribute('aria-label', t('View'));
  $('nav').setAttribute('aria-label', t('Views'));
  $('modal-abort').textContent = t('Abort');
}

async function show(view) {
  ui.view = view;
  for (const b of $('nav').querySelectorAll('button'))
    b.toggleAttribute('aria-current', b.dataset.view === JSON.stringify(view));
  const content = $('content');
  try {
    if (view.kind === 'menu') await showMenu(content, view.name);
    else if (view.kind === 'diagnosis') await showDiagnosis(content);
    else if (view.kind === 'transfers') showTransfers(content);
    else if (view.kind === 'procedures') await showProcedures(content);
  } catch (error) {
    content.replaceChildren(el('p', { class: 'error', role: 'alert' }, error.message));
  }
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
  ui.rows = variables;
  await fillValues(variables);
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
    el('span', { class: 'label', title: item.help }, item.label),
    el('span', { class: 'editor' }, '…'), el('span', { class: 'marks' }));
}

// `refresh`: values fetched in the background never replace a field someone
// started typing in while they were on their way.
async function fillValues(variables, refresh = false) {
  if (!variables.length) return;
  const names = [...new Set(variables.map((v) => v.name))];
  const online = ui.mode === 'online' ? '&online=1' : '';
  const { values } = await api('GET', `/api/values?names=${names.map(encodeURIComponent).join(',')}${online}`);
  const byName = Object.fromEntries(values.map((v) => [v.name, v]));
  for (const v of variables) if (!(refresh && typing(v.row))) fillRow(v.row, byName[v.name], v.readOnly);
}

function fillRow(row, p, menuReadOnly) {
  const online = ui.mode === 'online';
  const shown = online && p.device ? p.device : p;
  const readOnly = menuReadOnly || !p.writable;
  // The core's fixed reasons have words here; those naming a condition stay
  // as the core composed them (the command line's text).
  const reason = p.writable ? t('read-only in this menu') : t(p.reason || 'read-only');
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
  if (readOnly) marks.push(el('span', { title: reason }, reason));
  if (p.valid === false && !readOnly) marks.push(el('span', {}, t('not valid now')));
  if (online && p.deviceError) marks.push(el('span', { class: 'error' }, p.deviceError));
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
  input.addEventListener('input', () => {
    const problem = numeric ? numberProblem(p, input.value) : '';
    input.classList.toggle('bad', !!problem);
    showRowError(row, problem);
  });
  const typed = () => (numeric ? typedNumber(input.value) : input.value);
  input.addEventListener('keydown', (e) => { if (e.key === 'Enter') commit(typed()); if (e.key === 'Escape') show(ui.view); });
  input.addEventListener('change', () => commit(typed()));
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
    await refreshValues(row);  // other parameters may follow this one
  } catch (error) {
    // The host core's reason names the parameter, which the row already
    // shows; the page's own check says the same in the page's language.
    const reason = error.message.startsWith(p.name + ': ') ? error.message.slice(p.name.length + 2) : error.message;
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
  } catch (error) { alert(error.message); }
}

function applyState(state) {
  ui.version = Math.max(ui.version, state.version);
  const job = ui.job = state.job;
  const back = $('modal-back');
  const running = job && (job.status === 'running' || job.status === 'dialog');
  if (job.kind === 'method' && (running || job.status === 'done') && !(job.status === 'done' && job.seen)) {
    back.hidden = false;
    $('modal-title').textContent = (ui.jobTitles && ui.jobTitles[job.name]) || job.name;
    const dialog = job.dialog;
    const transcript = (dialog && dialog.transcript) || (job.result && job.result.transcript) || [];
    $('modal-log').textContent = transcript.join('\n');
    $('modal-edit').hidden = !(dialog && dialog.kind === 'edit');
    if (dialog) {
      $('modal-text').textContent = dialog.text;
      if (dialog.kind === 'edit') {
        $('modal-variable').textContent = dialog.variable;
        if (document.activeElement !== $('modal-input')) $('modal-input').value = dialog.current;
        $('modal-error').textContent = dialog.error || '';
      }
      $('modal-ok').textContent = 'OK';
      $('modal-ok').disabled = false;
      $('modal-abort').hidden = false;
      (dialog.kind === 'edit' ? $('modal-input') : $('modal-ok')).focus();
    } else if (running) {
      $('modal-text').textContent = t('Running…');
      $('modal-ok').disabled = true;
    } else {
      const r = job.result || {};
      $('modal-text').textContent = r.error ? t('Failed: {0}', r.error) : r.aborted ? t('Aborted.') : t('Finished with result {0}.', r.result) +
        (r.reports && r.reports.length ? '\n' + r.reports.join('\n') : '');
      $('modal-ok').textContent = t('Close');
      $('modal-ok').disabled = false;
      $('modal-abort').hidden = true;
      $('modal-ok').focus();
    }
  }
  if (['upload', 'download', 'compare'].includes(job.kind)) showTransferState(job);
  if (state.changes !== ui.changes) {
    const first = ui.changes === 0;
    ui.changes = state.changes;
    if (!first && !running && ui.view) {
      if (ui.view.kind === 'menu') refreshValues();
      else if (ui.view.kind === 'diagnosis') show(ui.view);
    }
  }
}

$('modal-ok').addEventListener('click', async () => {
  const job = ui.job;
  if (job.status === 'done') { job.seen = true; $('modal-back').hidden = true; show(ui.view); return; }
  const body = job.dialog && job.dialog.kind === 'edit' ? { value: $('modal-input').value } : { answer: 0 };
  try { applyState(await api('POST', '/api/job/answer', body)); } catch (error) { $('modal-error').textContent = error.message; }
});
$('modal-abort').addEventListener('click', async () => {
  try { applyState(await api('POST', '/api/job/abort')); } catch (error) { /* already ended */ }
});
$('modal-input').addEventListener('keydown', (e) => { if (e.key === 'Enter') $('modal-ok').click(); });
document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && !$('modal-back').hidden && !$('modal-abort').hidden) $('modal-abort').click();
});

// The server's state by long polling: dialogs, progress, changed values.
async function poll() {
  for (;;) {
    try {
      applyState(await api('GET', `/api/job?since=${ui.version}&wait=20000`));
    } catch (error) {
      $('connection').textContent = t('no connection to ddhost');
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
  if (p) { $('transfer-progress').max = p.total; $('transfer-progress').value = p.done; $('transfer-text').textContent = `${t(transferLabel(job.kind))}: ${p.done}/${p.total} ${p.current}`; }
  const result = $('transfer-result');
  if (!result || job.status !== 'done' || !job.result) return;
  const r = job.result;
  const label = t(transferLabel(job.kind));
  if (r.error) return result.replaceChildren(el('p', { role: 'alert' }, t('{0} failed: {1}', label, r.error)));
  const cell = (value) => el('td', { text: value == null ? '–' : String(Object.values(value)[0]) });
  let summary;
  let rows = [];
  if (job.kind === 'compare') {
    const differing = (r.parameters || []).filter((p) => p.differs);
    summary = differing.length ? t('{0} of {1} parameters differ', differing.length, r.parameters.length)
      : t('No difference between project and device ({0} parameters)', r.parameters.length);
    rows = differing.map((p) => el('tr', {}, el('td', { text: p.label || p.name, title: p.name }),
      cell(p.offline), p.error ? el('td', { class: 'error', text: p.error }) : cell(p.device)));
  } else {
    summary = t(r.ok ? '{0}: done ({1} parameters)' : '{0}: failure reported ({1} parameters)', label, r.moved.length);
    rows = r.moved.map((name) => el('tr', {}, el('td', { text: name }), el('td', { text: t('transferred') }), el('td')));
    // A download's edited parameters the list left out, under their own heading.
    const edited = r.edited || [];
    const notWritten = r.notWritten || [];
    if (edited.length || notWritten.length) {
      rows.push(el('tr', { class: 'edited-heading' }, el('th', { colspan: 3, text: t('Edited parameters, written each through its own command') })),
        ...edited.map((name) => el('tr', { class: 'edited' }, el('td', { text: name }), el('td', { text: t('written') }), el('td'))),
        ...notWritten.map((n) => el('tr', { class: 'edited' }, el('td', { text: n.name }), el('td', { class: 'error', text: n.reason }), el('td'))));
    }
    if (r.writeLock) rows.push(el('tr', {}, el('td', { colspan: 3, text: t('Write lock: {0} before, {1} after', r.writeLock.before, r.writeLock.after ?? '–') })));
    rows.push(...r.errors.map((error) => el('tr', {}, el('td', { class: 'error', text: error }), el('td'), el('td'))));
  }
  const head = (job.kind === 'compare' ? ['Parameter', 'Project', 'Device'] : ['Parameter', '', '']).map((h) => h && t(h));
  result.replaceChildren(el('p', { id: 'transfer-summary', role: 'status' }, summary),
    rows.length ? el('table', { class: 'result' }, el('tr', {}, ...head.map((h) => el('th', { text: h }))), ...rows) : '');
}

// ---- procedures: every method of the device
async function showProcedures(content) {
  const { methods } = await api('GET', '/api/methods');
  const button = (m) => el('button', { type: 'button', 'data-method': m.name, disabled: !m.valid, title: m.help || m.name,
    onclick: () => startMethod(m.name, m.label) }, m.label);
  // The edit and transfer actions stay within reach, folded away: they
  // belong to the cycles that run them.
  const actions = methods.filter((m) => m.action);
  content.replaceChildren(el('h2', { text: t('Procedures') }),
    el('div', { class: 'methods' }, ...methods.filter((m) => !m.action).map(button)),
    actions.length ? el('details', { class: 'actions' }, el('summary', { text: t('Run by the host around edits and transfers') }),
      el('div', { class: 'methods' }, ...actions.map(button))) : '');
}

// ---- diagnosis: the set bits with their texts, the process value live
async function showDiagnosis(content) {
  const d = await api('GET', '/api/diagnosis');
  const bitsList = (p) => p ? el('fieldset', {}, el('legend', { text: p.label }),
    p.setBits.length ? el('ul', {}, ...p.setBits.map((b) => el('li', { title: b.help }, b.text))) : el('p', { class: 'no-bits' }, t('no bit set'))) : '';
  const pv = d.trans1_DI_value;
  const value = pv && (pv.device || pv);
  const quality = d.trans1_DI_status_quality;
  if (value) {
    const number = Number(value.value && Object.values(value.value)[0]);
    if (Number.isFinite(number)) ui.trend.push({ t: Date.now() / 1000, v: number });
  }
  ui.trend = ui.trend.filter((p) => p.t > Date.now() / 1000 - trendSeconds);
  const figure = pv ? el('figure', { class: 'trend' }) : '';
  content.replaceChildren(el('h2', { text: t('Diagnosis') }),
    bitsList(d.phys_diagnosis), bitsList(d.phys_diagnosis_extension),
    pv ? el('fieldset', {}, el('legend', { text: pv.label }),
      el('p', { id: 'process-value' }, `${value.shownValue}`, quality ? ` — ${(quality.device || quality).shownValue}` : ''),
      figure) : '');
  if (pv) drawTrend(figure, [pv.label, value.unit || pv.unit].filter(Boolean).join(' / '));
  clearTimeout(ui.diagnosisTimer);
  ui.diagnosisTimer = setTimeout(() => { if (ui.view && ui.view.kind === 'diagnosis' && ui.mode === 'online') show(ui.view); }, 2000);
}

// The process value of the last five minutes as a chart with a time and a
// value axis (uPlot, embedded by ddhost). The chart is kept across the
// view's refreshes and only given new data; a new language builds it anew.
const trendSeconds = 5 * 60;
function drawTrend(figure, valueLabel) {
  const now = Date.now() / 1000;
  const data = [ui.trend.map((p) => p.t), ui.trend.map((p) => p.v)];
  const width = Math.max(240, Math.min(800, (figure.parentElement.clientWidth || 640) - 24));
  const note = ui.trend.length === 0 ? t('no samples yet') : ui.trend.length === 1 ? t('one sample so far') : '';
  const clock = (seconds) => new Date(seconds * 1000).toLocaleTimeString(ui.lang,
    { hour: '2-digit', minute: '2-digit', second: '2-digit' });
  const key = `${ui.lang}|${valueLabel}`;
  if (!ui.chart || ui.chartKey !== key) {
    if (ui.chart) ui.chart.destroy();
    ui.chartKey = key;
    ui.chart = new uPlot({
      width, height: 200,
      scales: {
        x: { time: true, range: () => [Date.now() / 1000 - trendSeconds, Date.now() / 1000] },
        // One value, or the same value throughout, still gets a span to sit in.
        y: { range: (u, lo, hi) => (lo == null ? [0, 1] : lo === hi ? [lo - 1, hi + 1] : uPlot.rangeNum(lo, hi, 0.1, true)) },
      },
      axes: [
        { label: t('Time'), space: 90, values: (u, splits) => splits.map(clock) },
        { label: valueLabel, size: 60 },
      ],
      series: [
        { label: t('Time'), value: (u, v) => (v == null ? '–' : clock(v)) },
        { label: valueLabel, stroke: '#1f5f8b', width: 2, points: { show: true, size: 8, fill: '#1f5f8b' } },
      ],
    }, data);
  } else {
    ui.chart.setData(data);
    if (ui.chart.width !== width) ui.chart.setSize({ width, height: 200 });
  }
  ui.chart.setScale('x', { min: now - trendSeconds, max: now });
  figure.append(ui.chart.root, el('figcaption', {}, t('Trend of the last five minutes') + (note ? ` (${note})` : '')));
  figure.setAttribute('aria-label', t('Trend of the last five minutes'));
}

// ---- start
async function switchMode(mode) {
  ui.mode = mode;
  $('mode-offline').setAttribute('aria-pressed', String(mode === 'offline'));
  $('mode-online').setAttribute('aria-pressed', String(mode === 'online'));
  await loadIdentity();
  const entries = ui.identity.entryMenus;
  if (ui.view && ui.view.kind === 'menu' && [entries.offline, entries.online].includes(ui.view.name))
    ui.view = { kind: 'menu', name: mode === 'online' ? entries.online : entries.offline };
  await buildNav();
  await show(ui.view);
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
  try {
    await loadIdentity();
  } catch (error) {
    $('content').replaceChildren(el('p', { role: 'alert' }, t('ddhost refused: {0}. Open the address ddhost serve printed.', error.message)));
    return;
  }
  ui.view = { kind: 'menu', name: ui.identity.entryMenus.offline };
  await buildNav();
  await show(ui.view);
  poll();
  // The online view shows the device's values as they are now.
  // The trend's chart takes the width it is given when drawn.
  window.addEventListener('resize', () => { if (ui.view && ui.view.kind === 'diagnosis') show(ui.view); });
  setInterval(() => { if (ui.mode === 'online' && ui.view && ui.view.kind === 'menu' && !ui.job?.dialog) refreshValues(); }, 3000);
}
start();
