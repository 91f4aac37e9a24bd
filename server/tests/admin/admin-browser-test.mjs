// The admin page in a real browser: a fresh mendrel-server with an admin made by `add-admin`, driven
// through Debian's chromium, headless. Checks sign-in, account search, a diamond grant (seen through
// the account API), publishing a release manifest (seen in release.json), and the refusals of a
// form without its token, with a wrong one, and of a player who is no admin.
//   node admin-browser-test.mjs PATH/TO/mendrel-server
// With MENDREL_ADMIN_SHOTS=DIR it also saves a full-page PNG of the sign-in form and the dashboard.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import https from 'node:https';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serverKeyPin, startServer, stopServer } from './browser-support.mjs';

const serverBinary = process.argv[2];
const chromium = process.env.MENDREL_CHROMIUM || '/usr/bin/chromium';
const shots = process.env.MENDREL_ADMIN_SHOTS;
const adminPassword = 'correct horse battery';
const playerPassword = 'player password 1';
// Texts of the admin page and the server.
const Texts = {
  notAdmin: 'Bu hesabin yonetici yetkisi yok.',
  formRefused: 'Form gecersiz veya suresi doldu. Sayfayi yenileyip tekrar dene.',
  diamondsDone: 'Elmas bakiyesi guncellendi.',
  releaseDone: 'Surum yayimlandi.',
};

if (!serverBinary) {
  console.error('usage: node admin-browser-test.mjs PATH/TO/mendrel-server');
  process.exit(2);
}

const work = mkdtempSync(path.join(tmpdir(), 'mendrel-admin-browser-'));
const dataDir = path.join(work, 'data');
let server;
let browser;

// HTTPS to the server, trusting exactly its local authority.
function request(method, port, urlPath, body, token) {
  const ca = readFileSync(path.join(dataDir, 'ca.pem'));
  const payload = body === undefined ? undefined : JSON.stringify(body);
  const headers = {};
  if (payload !== undefined) {
    headers['Content-Type'] = 'application/json';
    headers['Content-Length'] = Buffer.byteLength(payload);
  }
  if (token) headers.Authorization = `Bearer ${token}`;
  return new Promise((resolve, reject) => {
    const req = https.request({ host: '127.0.0.1', port, path: urlPath, method, ca, headers }, (res) => {
      let text = '';
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, body: JSON.parse(text) }));
    });
    req.on('error', reject);
    if (payload !== undefined) req.write(payload);
    req.end();
  });
}

const api = (port, route, body, token) => request(body === undefined ? 'GET' : 'POST', port,
  `/mendrel-match/api/index.php?route=${encodeURIComponent(route)}`, body, token);

async function submit(page, formSelector) {
  const [response] = await Promise.all([page.waitForNavigation(), page.click(`${formSelector} button`)]);
  return response;
}

async function fill(page, selector, value) {
  await page.$eval(selector, (element, text) => { element.value = text; }, value);
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
const bodyText = (page) => page.$eval('body', (element) => element.textContent);

async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, `${name}.png`), fullPage: true });
}

async function signIn(page, base, name, password) {
  await page.goto(base);
  await fill(page, '#login-form input[name=username]', name);
  await fill(page, '#login-form input[name=password]', password);
  return submit(page, '#login-form');
}

async function run() {
  const made = spawnSync(serverBinary, ['add-admin', 'boss', '--data-dir', dataDir], { input: `${adminPassword}\n` });
  assert.equal(made.status, 0, `add-admin failed: ${made.stderr}`);
  server = await startServer(serverBinary, ['--data-dir', dataDir, '--port', '0']);
  const { port } = server;
  const base = `https://127.0.0.1:${port}/mendrel-match/admin/`;
  const registered = await api(port, 'auth/register', { username: 'Deniz42', password: playerPassword });
  assert.equal(registered.status, 200);
  const playerToken = registered.body.token;

  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--ignore-certificate-errors-spki-list=${serverKeyPin(dataDir)}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: path.join(work, 'profile'), args,
  });
  const page = await browser.newPage();
  page.setDefaultTimeout(20000);

  // A player with the right password is refused and gets no session.
  let response = await signIn(page, base, 'Deniz42', playerPassword);
  assert.equal(response.status(), 403);
  assert.match(await bodyText(page), new RegExp(Texts.notAdmin));
  await shot(page, 'admin-sign-in-refused');
  assert.ok(!(await page.cookies()).some((c) => c.name === 'mendrel_admin'), 'a player got an admin session');
  console.log('ok - a player is refused');

  response = await signIn(page, base, 'boss', adminPassword);
  assert.equal(response.status(), 200);
  assert.equal(await text(page, '#admin-name'), 'boss');
  const cookie = (await page.cookies()).find((c) => c.name === 'mendrel_admin');
  assert.ok(cookie, 'no session cookie');
  assert.deepEqual([cookie.secure, cookie.httpOnly, cookie.sameSite, cookie.path],
    [true, true, 'Strict', '/mendrel-match/admin/']);
  console.log('ok - the admin signs in');

  await fill(page, '#find-form input[name=q]', 'deniz42');
  await submit(page, '#find-form');
  assert.equal(await text(page, '#account h2'), 'Hesap: Deniz42');
  assert.equal(await text(page, '#diamonds'), '100');
  console.log('ok - the account is found');

  await fill(page, '#diamonds-form input[name=amount]', '250');
  await fill(page, '#diamonds-form input[name=note]', 'chat sale 17');
  response = await submit(page, '#diamonds-form');
  assert.equal(response.status(), 200);
  assert.equal(await text(page, '#notice'), Texts.diamondsDone);
  assert.equal(await text(page, '#diamonds'), '350');
  await shot(page, 'admin-account');
  assert.equal((await api(port, 'me', undefined, playerToken)).body.profile.diamonds, 350);
  console.log('ok - 250 diamonds granted, the API shows 350');

  // The same form without its token, and with a wrong one, changes nothing.
  const accountPage = page.url();
  for (const [label, tamper] of [
    ['without its token', (form) => form.querySelector('input[name=csrf]').remove()],
    ['with a wrong token', (form) => { form.querySelector('input[name=csrf]').value = 'f'.repeat(64); }],
  ]) {
    await page.goto(accountPage);
    await fill(page, '#diamonds-form input[name=amount]', '500');
    await page.$eval('#diamonds-form', tamper);
    response = await submit(page, '#diamonds-form');
    assert.equal(response.status(), 403, label);
    assert.match(await bodyText(page), new RegExp(Texts.formRefused), label);
    assert.equal((await api(port, 'me', undefined, playerToken)).body.profile.diamonds, 350, label);
    console.log(`ok - a form ${label} is refused`);
  }

  await page.goto(base);
  const apkUrl = `https://127.0.0.1:${port}/mendrel-match/releases/mendrel-match-2.5.0.apk`;
  await fill(page, '#release-form input[name=version]', '2.5.0');
  await fill(page, '#release-form input[name=apkUrl]', apkUrl);
  await fill(page, '#release-form input[name=notes]', 'Yeni bolumler');
  await fill(page, '#release-form input[name=versionCode]', '25');
  response = await submit(page, '#release-form');
  assert.equal(response.status(), 200);
  assert.equal(await text(page, '#notice'), Texts.releaseDone);
  assert.equal(await text(page, '#release-version'), '2.5.0');
  const manifest = await request('GET', port, `/mendrel-match/release.json?t=${Math.floor(Date.now() / 1000)}`);
  assert.deepEqual(manifest.body, { version: '2.5.0', apkUrl, notes: 'Yeni bolumler', versionCode: 25 });
  console.log('ok - the release manifest is published');

  await submit(page, '#logout-form');
  assert.ok(await page.$('#login-form'), 'no sign-in form after signing out');
  assert.ok(!(await page.cookies()).some((c) => c.name === 'mendrel_admin'), 'the session cookie outlived sign-out');
  console.log('ok - the admin signs out');
}

let failed = false;
try {
  await run();
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server) await stopServer(server);
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
