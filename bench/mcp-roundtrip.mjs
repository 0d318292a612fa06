// Round trips through the stdio pipes of QivraProMCP: 10,000 ping and 10,000
// `qivra_run_shortcut` tools/call requests, each sent after the previous
// answer arrived. Each call passes the whole gate of an actuating tool: policy
// reads ("always", exempt from the rate limit), an audit line, then the bridge's
// quick "not running" answer (no application runs). A tool that acts on the
// desktop would time the desktop instead of the gate. Three clients:
// plain pipes (the server alone), the SDK client against QivraProMCP, and
// the SDK client against a minimal server of the SDK's own (the baseline).
// Reports median and 99th-percentile round trips and requests per second.
// Goal: median tools/call at most 0.3 ms. Then four servers audit at once:
// lines per second, and every line of the shared file whole.
// Usage: node mcp-roundtrip.mjs <QivraProMCP> [count]
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { sdk } from './sdkImports.mjs';

const program = process.argv[2];
const count = Number(process.argv[3] ?? 10000);
const token = 'benchmark-token-0123456789';
const { Client } = await sdk('client/index.js');
const { StdioClientTransport } = await sdk('client/stdio.js');

// A HOME of its own: the issued token's digest and a policy that lets
// `qivra_run_shortcut` run without asking or counting.
const home = mkdtempSync(join(tmpdir(), 'qivra-bench-'));
const support = join(home, '.local/share/qivra-pro/mcp');
mkdirSync(support, { recursive: true, mode: 0o700 });
writeFileSync(join(support, 'mcp-token.sha256'), createHash('sha256').update(token).digest('hex'));
writeFileSync(
  join(support, 'mcp-policy.json'),
  '{"globalLevel":"balanced","tools":{"qivra_run_shortcut":"always"},"exemptAlwaysFromRateLimit":true}',
);
const serverEnv = { QIVRA_MCP_TOKEN: token, HOME: home };
const toolCall = { name: 'qivra_run_shortcut', arguments: { name: 'Daily Report' } };

async function measure(label, call) {
  for (let i = 0; i < 200; ++i) await call();  // warm up
  const times = new Float64Array(count);
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; ++i) {
    const t0 = process.hrtime.bigint();
    await call();
    times[i] = Number(process.hrtime.bigint() - t0) / 1e6;
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  times.sort();
  return {
    label,
    medianMs: times[Math.floor(count / 2)],
    p99Ms: times[Math.floor(count * 0.99)],
    requestsPerSecond: count / seconds,
  };
}

// Plain newline-delimited JSON over the pipes.
async function rawPipes() {
  const child = spawn(program, [], { env: serverEnv, stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()(line));
  let id = 0;
  const request = (method, params) =>
    new Promise((resolve) => {
      waiting.push(resolve);
      child.stdin.write(JSON.stringify({ jsonrpc: '2.0', id: ++id, method, params }) + '\n');
    });
  const results = [
    await measure('pipes → QivraProMCP  ping', () => request('ping')),
    await measure('pipes → QivraProMCP  tools/call', () =>
      request('tools/call', toolCall)),
  ];
  child.stdin.end();
  await once(child, 'exit');
  return results;
}

async function sdkClient(command, args, env, label) {
  const transport = new StdioClientTransport({ command, args, env, stderr: 'ignore' });
  const client = new Client({ name: 'qivra-bench', version: '1.0.0' });
  await client.connect(transport);
  const results = [
    await measure(`SDK → ${label}  ping`, () => client.ping()),
    await measure(`SDK → ${label}  tools/call`, () =>
      client.callTool(toolCall)),
  ];
  await client.close();
  return results;
}

const baselineServer = fileURLToPath(new URL('./sdk-minimal-server.mjs', import.meta.url));
const results = [
  ...(await rawPipes()),
  ...(await sdkClient(program, [], serverEnv, 'QivraProMCP')),
  ...(await sdkClient(process.execPath, [baselineServer], {}, 'SDK server ')),
];

console.log(`MCP stdio round trips, ${count} requests each`);
console.log('client → server            request      median ms   p99 ms   requests/s');
for (const r of results)
  console.log(`${r.label.padEnd(43)} ${r.medianMs.toFixed(3).padStart(9)} ${r.p99Ms.toFixed(3).padStart(8)} ${r.requestsPerSecond.toFixed(0).padStart(12)}`);
const byLabel = Object.fromEntries(results.map((r) => [r.label, r]));
const ours = byLabel['SDK → QivraProMCP  tools/call'];
const baseline = byLabel['SDK → SDK server   tools/call'];
console.log(`SDK client, tools/call: QivraProMCP median is ${(ours.medianMs / baseline.medianMs).toFixed(2)}× the SDK server's`);
const raw = byLabel['pipes → QivraProMCP  tools/call'];
console.log(`goal (median tools/call ≤ 0.3 ms through the pipes): ${raw.medianMs <= 0.3 ? 'met' : 'MISSED'} (${raw.medianMs.toFixed(3)} ms)`);

// Four servers auditing into one file at once.
async function concurrentAudit(servers, callsEach) {
  const audit = join(support, 'mcp-audit.jsonl');
  rmSync(audit, { force: true });
  const start = process.hrtime.bigint();
  await Promise.all(
    Array.from({ length: servers }, async () => {
      const child = spawn(program, [], { env: serverEnv, stdio: ['pipe', 'pipe', 'ignore'] });
      const lines = createInterface({ input: child.stdout });
      let answered = 0;
      const done = new Promise((resolve) =>
        lines.on('line', () => ++answered === callsEach && resolve()));
      for (let id = 1; id <= callsEach; ++id)
        child.stdin.write(JSON.stringify({ jsonrpc: '2.0', id, method: 'tools/call', params: toolCall }) + '\n');
      await done;
      child.stdin.end();
      await once(child, 'exit');
    }),
  );
  // The lines are appended after each answer: give the last ones a moment.
  let text = '';
  for (let tries = 0; tries < 50; ++tries) {
    text = readFileSync(audit, 'utf8');
    if (text.split('\n').length - 1 >= servers * callsEach) break;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const lines = text.split('\n').slice(0, -1);
  const whole = lines.filter((line) => {
    try {
      return JSON.parse(line).tool === 'qivra_run_shortcut';
    } catch {
      return false;
    }
  }).length;
  console.log(`${servers} servers auditing at once: ${lines.length} lines (${whole} whole) of ${servers * callsEach}, ${(lines.length / seconds).toFixed(0)} lines/s`);
}
await concurrentAudit(4, 5000);
rmSync(home, { recursive: true, force: true });
