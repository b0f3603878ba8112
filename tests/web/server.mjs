// A static file server for the built site, owned by the test run: bound to 127.0.0.1 on a
// free port, with the MIME types the page needs (wasm streaming compile refuses anything
// but application/wasm), and a switch that drops every connection to play "offline".
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

export function mimeType(file) {
  return TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// mounts: {'/': siteDir, '/velmora-bench/': benchDir}; the longest matching prefix wins.
export async function startServer(mounts) {
  const table = Object.entries(mounts)
    .map(([prefix, dir]) => [prefix, path.resolve(dir)])
    .sort((a, b) => b[0].length - a[0].length);
  const state = { offline: false, requests: 0, misses: [], offlineAttempts: 0 };
  const sockets = new Set();

  const server = http.createServer((req, res) => {
    if (state.offline) {
      state.offlineAttempts++;
      req.socket.destroy();
      return;
    }
    state.requests++;
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad path');
      return;
    }
    const [prefix, dir] = table.find(([p]) => urlPath.startsWith(p)) ?? [];
    if (!dir) return miss(res, urlPath);
    let file = path.join(dir, urlPath.slice(prefix.length));
    if (file !== dir && !file.startsWith(dir + path.sep)) return miss(res, urlPath);
    try {
      if (fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
      const body = fs.readFileSync(file);
      res.writeHead(200, {
        'Content-Type': mimeType(file),
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      miss(res, urlPath);
    }
  });

  function miss(res, urlPath) {
    state.misses.push(urlPath);
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  }

  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    state,
    setOffline(on) {
      state.offline = on;
      // Kept-alive connections would otherwise still answer.
      if (on) for (const s of sockets) s.destroy();
    },
    close() {
      for (const s of sockets) s.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
