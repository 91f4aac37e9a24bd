// The browser build's HTTP client (fetch behind the desktop client's interface) under node, against
// loopback HTTPS servers with the routes and fault table the desktop client's test uses: what
// reaches the server, error statuses, caps, timeouts, refused requests and a dropped call.
//   node web-seams-test.mjs PATH/TO/mendrel-web-fetch-check.js
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

const check = process.argv[2];
if (!check) {
  console.error('usage: node web-seams-test.mjs PATH/TO/mendrel-web-fetch-check.js');
  process.exit(2);
}
const work = mkdtempSync(path.join(tmpdir(), 'mendrel-web-seams-'));
const openssl = (...args) => execFileSync('openssl', args, { cwd: work, stdio: ['ignore', 'ignore', 'pipe'] });

// An authority and a certificate it signs for 127.0.0.1.
function authority(name) {
  openssl('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-days', '2',
    '-subj', `/CN=${name} authority`, '-keyout', `${name}-ca-key.pem`, '-out', `${name}-ca.pem`);
  openssl('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes', '-subj', '/CN=127.0.0.1',
    '-keyout', `${name}-key.pem`, '-out', `${name}.csr`);
  writeFileSync(path.join(work, `${name}.ext`), 'subjectAltName=IP:127.0.0.1\n');
  openssl('x509', '-req', '-in', `${name}.csr`, '-CA', `${name}-ca.pem`, '-CAkey', `${name}-ca-key.pem`,
    '-CAcreateserial', '-days', '2', '-extfile', `${name}.ext`, '-out', `${name}.pem`);
  const read = (file) => readFileSync(path.join(work, file));
  return { ca: path.join(work, `${name}-ca.pem`), key: read(`${name}-key.pem`), cert: read(`${name}.pem`) };
}

let seen = null;
function serve(credentials) {
  const server = https.createServer({ key: credentials.key, cert: credentials.cert }, (req, res) => {
    let body = Buffer.alloc(0);
    req.on('data', (chunk) => { body = Buffer.concat([body, chunk]); });
    req.on('end', () => {
      if (req.url === '/echo') {
        seen = { method: req.method, headers: req.headers, body };
        res.writeHead(200, { 'Content-Type': 'application/json' });
        res.end(req.method === 'POST' ? body : '{"ok":true}');
      } else if (req.url === '/fail') {
        res.writeHead(503, { 'Content-Type': 'text/plain' });
        res.end('busy');
      } else if (req.url === '/big') {
        res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': 5000 });
        res.end('x'.repeat(5000));
      } else if (req.url === '/big-chunked') {
        res.writeHead(200, { 'Content-Type': 'text/plain' });
        for (let i = 0; i < 5; ++i) res.write('y'.repeat(1000));
        res.end();
      } else if (req.url === '/trickle') {
        res.writeHead(200, { 'Content-Type': 'application/json' });
        let sent = 0;
        const timer = setInterval(() => {
          if (res.destroyed || ++sent > 30) {
            clearInterval(timer);
            res.end();
          } else {
            res.write(' ');
          }
        }, 100);
      } else {
        res.writeHead(404);
        res.end();
      }
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const unusedPort = () => new Promise((resolve) => {
  const probe = net.createServer();
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

function runCheck(args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [check, ...args], { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    const timer = setTimeout(() => { child.kill(); reject(new Error(`the check did not finish:\n${out}\n${err}`)); }, 60000);
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.stderr.on('data', (chunk) => { err += chunk; });
    child.on('exit', (code) => {
      clearTimeout(timer);
      if (code !== 0) reject(new Error(`the check exited with ${code}:\n${out}\n${err}`));
      else resolve(out);
    });
  });
}

const servers = [];
let failed = false;
try {
  const trusted = authority('trusted');
  const stranger = authority('stranger');
  const good = await serve(trusted);
  const foreign = await serve(stranger);
  servers.push(good, foreign);
  const base = (server) => `https://127.0.0.1:${server.address().port}`;
  const out = await runCheck([base(good), base(foreign), `https://127.0.0.1:${await unusedPort()}`],
    { NODE_EXTRA_CA_CERTS: trusted.ca });
  const results = new Map(out.trim().split('\n').map((line) => {
    const [name, ...rest] = line.split('|');
    return [name, rest];
  }));
  const expect = (name, transport, status, body) => {
    const got = results.get(name);
    assert.ok(got, `no result for ${name}:\n${out}`);
    assert.equal(got[0], transport, `${name}: ${got.join('|')}`);
    if (status !== undefined) assert.equal(Number(got[1]), status, name);
    if (body !== undefined) assert.equal(got[2], body, name);
  };
  expect('get', 'ok', 200, '{"ok":true}');
  expect('post', 'ok', 200);
  assert.equal(seen.method, 'POST');
  assert.deepEqual([...seen.body], [...Buffer.from('{"a":"\u00e7"}\0x', 'utf8')], 'the body was not sent byte for byte');
  assert.equal(seen.headers['x-mendrel'], '1');
  assert.equal(seen.headers.authorization, 'Bearer t0ken');
  assert.equal(seen.headers['content-type'], undefined, 'a POST announced a type of its own');
  expect('error status', 'ok', 503, 'busy');
  // The browser reports no reason for a refused certificate: it is a failed connection there.
  expect('certificate of another authority', 'connection failed', 0, '');
  expect('nobody listening', 'connection failed', 0, '');
  expect('announced length over the cap', 'reply too large', undefined, '');
  expect('chunked reply over the cap', 'reply too large', undefined, '');
  expect('exactly at the cap', 'ok', 200);
  expect('plain http', 'invalid request', 0, '');
  expect('no scheme', 'invalid request', 0, '');
  expect('header with a line break', 'invalid request', 0, '');
  expect('slow trickle', 'timed out', undefined, '');
  assert.deepEqual(results.get('dropped call'), ['running 0'], 'a dropped call kept running');
  console.log(`ok - the fetch client passes the desktop client's table (${results.size} cases)`);
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  for (const server of servers) server.closeAllConnections?.(), server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
