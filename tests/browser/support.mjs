// What the browser tests share: the address a served ddhost prints, and
// Debian's Chromium started the same way for each (never a downloaded one).
import { chromium } from 'playwright-core';

// The address `ddhost serve` prints ("open http://..."), once it listens.
export function servedUrl(server) {
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/open (http:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    server.once('exit', (code) => reject(new Error(`ddhost serve ended with ${code}`)));
  });
}

// Headless Chromium with a profile folder of its own, and its first page.
export async function launchChromium(profile, viewport) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.DD_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || await context.newPage();
  return { context, page };
}
