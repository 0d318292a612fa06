// An agent on the shortcut bridge, through QivraProMCP and the official SDK
// client: `author` lists the shortcuts and builds "Signature" (a typing
// command and a Ctrl+Alt+K hotkey), `run` runs it and waits for its end.
// Prints what it saw as one JSON object.
// Usage: node bridge-agent.mjs <QivraProMCP> <XDG_DATA_HOME> <token> author|run
import assert from 'node:assert/strict';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const [server, dataHome, token, phase] = process.argv.slice(2);
assert.ok(server && dataHome && token && phase, 'usage: bridge-agent.mjs <server> <data> <token> author|run');

const transport = new StdioClientTransport({
  command: server,
  env: {
    HOME: dataHome,
    XDG_DATA_HOME: dataHome,
    PATH: process.env.PATH ?? '/usr/bin:/bin',
    QIVRA_MCP_TOKEN: token,
  },
  stderr: 'inherit',
});
const client = new Client({ name: 'qivra-bridge-agent', version: '1.0.0' });
await client.connect(transport);

// The JSON answer of a bridge tool; an error result fails the run.
async function call(name, args = {}) {
  const result = await client.callTool({ name, arguments: args });
  assert.notEqual(result.isError, true, `${name}: ${result.content?.[0]?.text}`);
  return JSON.parse(result.content[0].text);
}

const report = {};
if (phase === 'author') {
  const { tools } = await client.listTools();
  report.runDescription = tools.find((tool) => tool.name === 'qivra_run_shortcut')?.description;
  report.listed = await call('qivra_list_shortcuts');
  const shortcut = await call('qivra_create_shortcut', { name: 'Signature' });
  const action = await call('qivra_create_action', {
    name: 'Type signature',
    pluginClass: 'KeyboardShortcut',
    data: { text: 'Best regards' },
  });
  report.linked = await call('qivra_add_action_to_shortcut', {
    shortcutId: shortcut.id,
    actionId: action.id,
  });
  report.hotkey = await call('qivra_create_hotkey_trigger', {
    shortcutId: shortcut.id,
    keycode: 40,
    command: true,
    option: true,
  });
  report.shortcut = shortcut;
  report.action = action;
} else {
  report.run = await call('qivra_run_shortcut', { name: 'Signature', waitTimeoutSeconds: 30 });
}
await client.close();
process.stdout.write(JSON.stringify(report) + '\n');
