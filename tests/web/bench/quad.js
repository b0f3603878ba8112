// The floor the game's frame time is held against: one full-screen textured quad in WebGL2,
// timed like the game's bench mode (draw + gl.finish() per frame, mean over N frames).
// Query: w, h (drawing buffer size), frames (measured), warmup, attrs (JSON context attributes).
(function () {
  const q = new URLSearchParams(location.search);
  const num = (k, d) => {
    const v = q.has(k) ? Number(q.get(k)) : d;
    if (!Number.isFinite(v) || v <= 0) throw new Error(`quad bench: bad ${k}=${q.get(k)}`);
    return Math.round(v);
  };
  const canvas = document.getElementById('canvas');
  const fail = (m) => { window.benchResult = { error: m }; console.error(m); };
  let attrs = {};
  try {
    attrs = q.has('attrs') ? JSON.parse(q.get('attrs')) : {};
  } catch (e) {
    return fail(`quad bench: attrs is not JSON: ${e.message}`);
  }
  let w, h, frames, warmup;
  try {
    w = num('w', Math.round(innerWidth * devicePixelRatio));
    h = num('h', Math.round(innerHeight * devicePixelRatio));
    frames = num('frames', 60);
    warmup = num('warmup', 30);
  } catch (e) {
    return fail(e.message);
  }
  canvas.width = w;
  canvas.height = h;
  const gl = canvas.getContext('webgl2', attrs);
  if (!gl) return fail('quad bench: no WebGL2');

  const compile = (type, src) => {
    const s = gl.createShader(type);
    gl.shaderSource(s, src);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
    return s;
  };
  const prog = gl.createProgram();
  gl.attachShader(prog, compile(gl.VERTEX_SHADER, `#version 300 es
    in vec2 pos; out vec2 uv;
    void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }`));
  gl.attachShader(prog, compile(gl.FRAGMENT_SHADER, `#version 300 es
    precision mediump float;
    in vec2 uv; uniform sampler2D tex; uniform float t; out vec4 color;
    void main() { color = texture(tex, uv * vec2(1.0, 1.78) + vec2(0.0, t)); }`));
  gl.linkProgram(prog);
  if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) return fail(gl.getProgramInfoLog(prog));
  gl.useProgram(prog);

  const vao = gl.createVertexArray();
  gl.bindVertexArray(vao);
  const buf = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buf);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
  const loc = gl.getAttribLocation(prog, 'pos');
  gl.enableVertexAttribArray(loc);
  gl.vertexAttribPointer(loc, 2, gl.FLOAT, false, 0, 0);

  // A 1024x1024 mipmapped texture of soft noise, sampled with trilinear filtering.
  const size = 1024;
  const texels = new Uint8Array(size * size * 4);
  let seed = 12345;
  for (let i = 0; i < texels.length; i += 4) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    const x = (i / 4) % size, y = Math.floor(i / 4 / size);
    texels[i] = ((x ^ y) & 255);
    texels[i + 1] = (seed >>> 24);
    texels[i + 2] = ((x * y) >> 6) & 255;
    texels[i + 3] = 255;
  }
  const tex = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, tex);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, size, size, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
  gl.generateMipmap(gl.TEXTURE_2D);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.REPEAT);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.REPEAT);
  const tLoc = gl.getUniformLocation(prog, 't');

  // finish: what the game's bench mode does. Chromium's WebGL finish() does not wait for
  // the GPU, so readpixels (a one-pixel read, which does) is timed as well, for context.
  const modes = (q.get('modes') || 'finish').split(',');
  for (const m of modes) if (m !== 'finish' && m !== 'readpixels') return fail(`quad bench: bad mode ${m}`);
  const px = new Uint8Array(4);
  const result = { frames, width: w, height: h, dpr: devicePixelRatio, modes: {} };
  let mode = 0, n = 0, times = [];
  function frame() {
    const t0 = performance.now();
    gl.viewport(0, 0, w, h);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.uniform1f(tLoc, n * 0.001);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    gl.finish();
    if (modes[mode] === 'readpixels') gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const dt = performance.now() - t0;
    if (n >= warmup) times.push(dt);
    n++;
    if (times.length === frames) {
      result.modes[modes[mode]] = times.reduce((a, b) => a + b, 0) / times.length;
      mode++;
      n = 0;
      times = [];
    }
    if (mode < modes.length) requestAnimationFrame(frame);
    else window.benchResult = result;
  }
  requestAnimationFrame(frame);
})();
