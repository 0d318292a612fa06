// Loads modules of the pinned MCP TypeScript SDK, which tests/conformance
// installs (tests/conformance/ensure-sdk), for the benchmark scripts here.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/conformance/package.json', import.meta.url));

export async function sdk(path) {
  return import(pathToFileURL(require.resolve(`@modelcontextprotocol/sdk/${path}`)).href);
}
