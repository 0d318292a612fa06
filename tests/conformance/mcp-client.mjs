// Conformance check of QivraProMCP against the official MCP TypeScript SDK
// client, whose result schemas are strict: any tool definition or result of
// the wrong shape fails the run. Usage: node mcp-client.mjs <server program>
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import Ajv from 'ajv';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { McpError } from '@modelcontextprotocol/sdk/types.js';

const server = process.argv[2];
assert.ok(server, 'usage: node mcp-client.mjs <QivraProMCP>');
// The server finds its folders under HOME; keep them away from the real ones.
const home = mkdtempSync(join(tmpdir(), 'qivra-conformance-'));
// What Qivra Pro leaves for the server when it issues the client token.
const token = 'conformance-token-0123';
const support = join(home, '.local/share/qivra-pro/mcp');
mkdirSync(support, { recursive: true, mode: 0o700 });
writeFileSync(join(support, 'mcp-token.sha256'), createHash('sha256').update(token).digest('hex'), {
  mode: 0o600,
});

async function connect(env) {
  const transport = new StdioClientTransport({
    command: server,
    // Like real clients: only the SDK's default variables plus `env`.
    env: { HOME: home, PATH: process.env.PATH ?? '/usr/bin:/bin', ...env },
    stderr: 'pipe',
  });
  const client = new Client({ name: 'qivra-conformance', version: '1.0.0' });
  await client.connect(transport);
  return client;
}

async function withoutToken() {
  const client = await connect({});
  assert.equal(client.getServerVersion()?.name, 'QivraProMCP');
  assert.deepEqual(await client.ping(), {});

  const { tools } = await client.listTools();
  // Without the application no shortcuts program is known: no shortcuts_ tools.
  assert.equal(tools.length, 57);
  assert.ok(!tools.some((t) => t.name.startsWith('shortcuts_')));
  assert.equal(tools[0].name, 'screenshot');
  assert.equal(new Set(tools.map((t) => t.name)).size, 57, 'tool names are unique');
  // Every input schema must compile as a JSON Schema without unknown keywords.
  const ajv = new Ajv({ strict: true });
  for (const tool of tools) {
    assert.equal(typeof tool.description, 'string', tool.name);
    assert.doesNotThrow(() => ajv.compile(tool.inputSchema), tool.name);
  }

  await assert.rejects(
    client.callTool({ name: 'screenshot', arguments: {} }),
    (error) => error instanceof McpError && error.code === -32001,
  );
  await client.close();
}

async function withToken() {
  const wrong = await connect({ QIVRA_MCP_TOKEN: 'conformance-token-0124' });
  await assert.rejects(
    wrong.callTool({ name: 'screenshot', arguments: {} }),
    (error) => error instanceof McpError && error.code === -32001,
  );
  await wrong.close();

  const client = await connect({ QIVRA_MCP_TOKEN: token });
  // No DISPLAY passed, as clients strip it: nothing to capture.
  const result = await client.callTool({ name: 'screenshot', arguments: { format: 'png' } });
  assert.equal(result.isError, true);
  assert.equal(result.code, 'PERMISSION_MISSING');
  assert.match(result.content[0].text, /^Error \[PERMISSION_MISSING\]: Failed to capture screenshot\. /);

  const policy = await client.callTool({ name: 'check_policy', arguments: {} });
  assert.equal(policy.isError, undefined);
  const report = JSON.parse(policy.content[0].text);
  assert.equal(Object.keys(report.levels).length, 61);
  assert.deepEqual(report.approval_broker, {
    code: 'APPROVAL_UNAVAILABLE_APP_NOT_RUNNING',
    reachable: false,
    status: 'Qivra app not running',
  });

  // Level ask, and nobody to ask: the name is asked about before it is looked up.
  const unknown = await client.callTool({ name: 'no_such_tool', arguments: {} });
  assert.equal(unknown.isError, true);
  assert.equal(unknown.code, 'APPROVAL_UNAVAILABLE_APP_NOT_RUNNING');
  assert.equal(
    unknown.content[0].text,
    "Error [APPROVAL_UNAVAILABLE_APP_NOT_RUNNING]: Policy denied 'no_such_tool': requires approval (Qivra app not running)",
  );
  await client.close();

  // The simulated desktop has a screen: the picture comes as an image item.
  const simulated = await connect({ QIVRA_MCP_TOKEN: token, QIVRA_PLATFORM: 'sim' });
  const shot = await simulated.callTool({ name: 'screenshot', arguments: { format: 'png' } });
  assert.equal(shot.isError, undefined);
  assert.match(shot.content[0].text, /^Screenshot: 1280\u00d7800 px, png, \d+ KB$/);
  assert.equal(shot.content[1].type, 'image');
  assert.equal(shot.content[1].mimeType, 'image/png');
  const png = Buffer.from(shot.content[1].data, 'base64');
  assert.deepEqual([...png.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47]);
  await simulated.close();
}

try {
  await withoutToken();
  await withToken();
  console.log('MCP conformance: OK');
} finally {
  rmSync(home, { recursive: true, force: true });
}
