// Compares two run reports key by key, leaving out what a run cannot repeat (wall time).
const IGNORED = new Set(['wall_seconds']);

export function diffReports(a, b, at = '$', out = []) {
  if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) out.push({ path: `${at}.length`, a: a.length, b: b.length });
    for (let i = 0; i < Math.min(a.length, b.length); i++) diffReports(a[i], b[i], `${at}[${i}]`, out);
  } else if (a && b && typeof a === 'object' && typeof b === 'object' && !Array.isArray(a) && !Array.isArray(b)) {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of [...keys].sort()) {
      if (IGNORED.has(k)) continue;
      if (!(k in a)) out.push({ path: `${at}.${k}`, a: '(missing)', b: b[k] });
      else if (!(k in b)) out.push({ path: `${at}.${k}`, a: a[k], b: '(missing)' });
      else diffReports(a[k], b[k], `${at}.${k}`, out);
    }
  } else if (!Object.is(a, b)) {
    out.push({ path: at, a, b });
  }
  return out;
}

export function formatDiff(diff, nameA, nameB, limit = 40) {
  const short = (v) => {
    const s = typeof v === 'string' ? v : JSON.stringify(v);
    return s.length > 80 ? s.slice(0, 77) + '...' : s;
  };
  const lines = diff.slice(0, limit).map((d) => `  ${d.path}: ${nameA} ${short(d.a)} | ${nameB} ${short(d.b)}`);
  if (diff.length > limit) lines.push(`  ... and ${diff.length - limit} more differences`);
  return lines.join('\n');
}
