// Where the browser build lies: build/web, or VELMARO_WEB_BUILD.
export const buildDir = process.env.VELMARO_WEB_BUILD ?? new URL('../../build/web', import.meta.url).pathname;
