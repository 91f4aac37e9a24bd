// What the browser tests share: a fresh mendrel-server on a free port, the pin by which chromium
// trusts exactly that server's key, and stopping the server at the end.
import { spawn } from 'node:child_process';
import { createHash, X509Certificate } from 'node:crypto';
import { readFileSync } from 'node:fs';
import path from 'node:path';

// Starts `binary` with `args` (which should ask for --port 0) and resolves, once it is ready, to
// { child, port, log } where `log` grows with the server's output.
export function startServer(binary, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const server = { child, port: 0, log: '' };
    const timer = setTimeout(() => reject(new Error(`server not ready in 30 s:\n${server.log}`)), 30000);
    child.stderr.on('data', (chunk) => {
      server.log += chunk;
      const ready = /Ready: https:\/\/127\.0\.0\.1:(\d+)/.exec(server.log);
      if (ready && !server.port) {
        clearTimeout(timer);
        server.port = Number(ready[1]);
        resolve(server);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      if (!server.port) reject(new Error(`server exited (${code}) before it was ready:\n${server.log}`));
    });
  });
}

export async function stopServer(server) {
  const exited = new Promise((resolve) => server.child.on('exit', resolve));
  server.child.kill('SIGTERM');
  await exited;
}

// The base64 SHA-256 of the public key of the local certificate in `dataDir`.
export function serverKeyPin(dataDir) {
  const cert = new X509Certificate(readFileSync(path.join(dataDir, 'localhost.pem')));
  const spki = cert.publicKey.export({ type: 'spki', format: 'der' });
  return createHash('sha256').update(spki).digest('base64');
}
