// 20 API clients reading and editing through ddhost serve for a minute,
// while one of them runs a method with a dialog now and then. Not part of
// `make test`; run by hand:
//
//   node tests/browser/soak.mjs build/ddhost [seconds] [clients]
//
// Half the clients edit offline, half on the device (write, read back), on
// a project file and a device file. Passes when every request answered
// 200/202 or a documented 409, every edit's answer shows the value sent (no
// half-done edit), every edited text variable ends holding a value one of
// the clients wrote, and the project saved at SIGTERM holds those values.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [ddhost, seconds = '60', clientCount = '20'] = process.argv.slice(2);
if (!ddhost) { console.error('usage: node soak.mjs DDHOST [seconds] [clients]'); process.exit(2); }

const dir = mkdtempSync(join(tmpdir(), 'ddhost-soak-'));
const project = join(dir, 'project.json');
const server = spawn(ddhost, ['--project', project, '--device-file', join(dir, 'device.json'),
  'serve', '--listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (c) => { out += c; const m = out.match(/open (http:\/\/\S+)/); if (m) resolve(new URL(m[1])); });
  server.on('exit', (code) => reject(new Error(`ddhost serve ended with ${code}`)));
});
const token = url.searchParams.get('token');
const base = url.origin;
const headers = { 'X-DDHost-Token': token, 'Content-Type': 'application/json' };
const counts = { ok: 0, busy: 0, failed: 0, mismatched: 0, lost: 0 };
const failures = [];
const deadline = Date.now() + Number(seconds) * 1000;

async function call(method, path, body) {
  try {
    const response = await fetch(base + path, { method, headers, body: body && JSON.stringify(body) });
    const data = await response.json();
    if (response.status === 200 || response.status === 202) counts.ok++;
    else if (response.status === 409) counts.busy++;
    else { counts.failed++; failures.push(`${method} ${path}: ${response.status} ${data.error}`); }
    return { status: response.status, data };
  } catch (error) {
    counts.failed++; failures.push(`${method} ${path}: ${error.message}`);
    return { status: -1, data: {} };
  }
}

// The clients share three text variables and one number.
const variables = ['phys_descriptor', 'phys_message', 'phys_tag_desc'];

async function client(n) {
  const variable = variables[n % variables.length];
  let i = 0;
  while (Date.now() < deadline) {
    await call('GET', `/api/values?names=${variable},trans1_time_delay_free`);
    if (n === 0 && i % 50 === 25) {
      const started = await call('POST', '/api/methods/method_phys_factory_reset_params');
      if (started.status === 202) {
        for (let tries = 0; tries < 100; tries++) {
          const state = await call('GET', '/api/job?wait=100');
          if (state.data.job && state.data.job.status === 'dialog') { await call('POST', '/api/job/answer', { answer: 0 }); }
          if (state.data.job && state.data.job.status === 'done') break;
        }
      }
    }
    const text = `c${n}-${i}`;
    const edit = await call('PUT', `/api/values/${variable}`, { value: text, target: n % 2 ? 'device' : 'offline' });
    if (edit.status === 200) {
      if (edit.data.text !== text) { counts.mismatched++; failures.push(`${variable}: sent ${text}, answered ${edit.data.text}`); }
    }
    const number = (0.5 + (i % 100) / 2).toString();
    const numberEdit = await call('PUT', '/api/values/trans1_time_delay_free', { value: number });
    if (numberEdit.status === 200 && Number(numberEdit.data.text) !== Number(number)) counts.mismatched++;
    i++;
  }
}

const finalValues = {};
await Promise.all(Array.from({ length: Number(clientCount) }, (_, n) => client(n)));
for (const variable of variables) {
  let held;
  for (let tries = 0; tries < 50; tries++) {
    const r = await call('GET', `/api/values?names=${variable}`);
    if (r.status === 200) { held = r.data.values[0].text; break; }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  if (!/^c\d+-\d+$/.test(held || '')) { counts.lost++; failures.push(`${variable} holds ${held}`); }
  finalValues[variable] = held;
}
server.kill('SIGTERM');
const status = await new Promise((resolve) => server.once('exit', resolve));
const saved = JSON.parse(readFileSync(project, 'utf8')).values;
for (const variable of variables) {
  if (saved[variable]?.string !== finalValues[variable]) {
    counts.lost++; failures.push(`project: ${variable} saved as ${JSON.stringify(saved[variable])}`);
  }
}
rmSync(dir, { recursive: true, force: true });
console.log(JSON.stringify({ seconds: Number(seconds), clients: Number(clientCount), ...counts, serverExit: status }));
for (const failure of failures.slice(0, 10)) console.log('  ' + failure);
process.exit(counts.failed || counts.mismatched || counts.lost || status !== 0 ? 1 : 0);
