#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// A FHIR R4 server for the tests to send consultations to: Medplum's FhirRouter over its MemoryRepository, behind
// Node's own http/https. What this file adds is only what that pair lacks of a strict server (see the comments), the
// bearer token, and an admin API outside the FHIR base to seed faults and read back what arrived.
//
//   node server.js [--port N] [--https --cert FILE --key FILE] [--token T] [--base /fhir/R4]
//
// Binds 127.0.0.1 only (port 0: a free one), prints "listening PORT" once ready and nothing else on stdout.
// Admin (no token, never faulted nor recorded):
//   POST /$admin/faults   [{ "method": "POST", "path": "regex", "times": 1 | "always", "delay": ms,
//                            "status": 500, "text": "...", "headers": {...}, "close": "before" | "after" }]
//                         replaces the faults; GET /$admin/faults lists them with what remains
//   POST /$admin/reset    empties the repository, the faults and the requests
//   GET  /$admin/requests every FHIR request received, oldest first
// Exit status 77 when the packages are not installed (scripts/install-deps.sh installs them).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const { createChecker, loadPackages } = require('./validate.js');

function parseArguments(argv) {
    const options = { port: 0, https: false, cert: null, key: null, token: null, base: '/fhir/R4' };
    for (let i = 0; i < argv.length; ++i) {
        const name = argv[i];
        const value = () => {
            if (i + 1 >= argv.length)
                throw new Error(`${name} needs a value`);
            return argv[++i];
        };
        if (name === '--port')
            options.port = Number(value());
        else if (name === '--https')
            options.https = true;
        else if (name === '--cert')
            options.cert = value();
        else if (name === '--key')
            options.key = value();
        else if (name === '--token')
            options.token = value();
        else if (name === '--base')
            options.base = value();
        else
            throw new Error(`unknown argument ${name}`);
    }
    if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
        throw new Error('--port takes 0..65535');
    if (options.https && (!options.cert || !options.key))
        throw new Error('--https needs --cert and --key');
    options.base = ('/' + options.base).replace(/\/+/g, '/').replace(/\/$/, '');
    return options;
}

function outcome(code, text, extra) {
    return { resourceType: 'OperationOutcome', issue: [{ severity: 'error', code, details: { text }, ...extra }] };
}

const issueCodeOfStatus = { 400: 'invalid', 401: 'login', 403: 'forbidden', 404: 'not-found', 405: 'not-supported',
    406: 'not-supported', 409: 'conflict', 410: 'deleted', 412: 'conflict', 415: 'not-supported', 422: 'processing',
    429: 'throttled', 503: 'transient', 504: 'timeout' };

function createFhir(packages, checker) {
    const { core } = packages;
    const { FhirRouter, MemoryRepository } = require(path.join(__dirname, 'node_modules', '@medplum', 'fhir-router'));
    core.indexSearchParameterBundle(packages.definitions.readJson('fhir/r4/search-parameters.json'));

    // Outcomes of resources this server refused: answered 422, whatever Medplum makes of them.
    const refusals = new WeakSet();
    const refuse = (issues) => {
        const refusal = {
            resourceType: 'OperationOutcome',
            issue: issues.map((issue) => ({
                severity: 'error',
                code: issue.source === 'profiles' ? 'not-supported' : issue.message.startsWith('Constraint') ? 'invariant' : 'structure',
                details: { text: issue.message },
                diagnostics: issue.source + (issue.severity === 'warning' ? ': a warning, refused by this strict server' : ''),
                ...(issue.expression ? { expression: [issue.expression] } : {}),
            })),
        };
        refusals.add(refusal);
        return new core.OperationOutcomeError(refusal);
    };

    // What MemoryRepository cannot match is refused, rather than answered with a wrong or empty list.
    const operatorsOfType = {
        token: ['eq', 'not', 'missing', 'present'],
        string: ['eq', 'contains', 'missing', 'present'],
        uri: ['eq', 'missing', 'present'],
        reference: ['eq', 'missing', 'present'],
        date: ['eq', 'ne', 'lt', 'gt', 'le', 'ge', 'sa', 'eb', 'ap', 'missing', 'present'],
    };
    const unsupported = (text) => new core.OperationOutcomeError(outcome('not-supported', text));

    class StrictRepository extends MemoryRepository {
        async createResource(resource, options) {
            // A create ignores the id the client gives (FHIR http create); Medplum's would keep it. Updates come
            // here without options, and keep theirs.
            if (options && !options.assignedId && resource.id !== undefined) {
                resource = { ...resource };
                delete resource.id;
            }
            const issues = checker.check(resource);
            if (issues.length)
                throw refuse(issues);
            return super.createResource(resource, options);
        }

        async search(request) {
            if (!checker.resourceTypes.has(request.resourceType))
                throw new core.OperationOutcomeError(outcome('not-supported', `unknown resource type ${request.resourceType}`));
            if (request.include || request.revInclude || request.fields || request.summary || request.cursor)
                throw unsupported('_include, _revinclude, _elements, _summary (but count) and _cursor are not supported');
            const params = core.globalSchema.types[request.resourceType]?.searchParams ?? {};
            for (const rule of request.sortRules ?? [])
                if (!params[rule.code])
                    throw unsupported(`unknown sort parameter ${rule.code} of ${request.resourceType}`);
            const filters = [];
            for (const filter of request.filters ?? []) {
                const param = params[filter.code];
                if (!param)
                    throw unsupported(`unknown search parameter ${filter.code} of ${request.resourceType} (chains and _has are not supported)`);
                if (!operatorsOfType[param.type]?.includes(filter.operator))
                    throw unsupported(`search parameter ${filter.code} (${param.type}) with ${filter.operator} is not supported`);
                // FHIR lets a reference be searched by its id alone: Medplum only matches Type/id.
                let value = filter.value;
                if (param.type === 'reference' && filter.operator === 'eq' && param.target?.length)
                    value = value.split(',').flatMap((v) => (v.includes('/') ? [v] : param.target.map((t) => `${t}/${v}`))).join(',');
                filters.push({ ...filter, value });
            }
            return super.search({ ...request, filters: filters.length ? filters : undefined });
        }

        // Medplum's reverses the stored history in place, so that every other read lists it the wrong way.
        async readHistory(resourceType, id) {
            await this.readResource(resourceType, id);
            const versions = [...(this.history.get(resourceType)?.get(id) ?? [])].reverse();
            return { resourceType: 'Bundle', type: 'history', ...(versions.length ? { entry: versions.map((v) => ({ resource: core.deepClone(v) })) } : {}) };
        }

        // MemoryRepository has no transactions: a copy of its maps lets a failed one be undone. Stored resources are
        // replaced, never changed in place, so that copying the maps is enough.
        snapshot() {
            return {
                resources: [...this.resources].map(([type, byId]) => [type, new Map(byId)]),
                history: [...this.history].map(([type, byId]) => [type, new Map([...byId].map(([id, v]) => [id, [...v]]))]),
            };
        }

        restore(snapshot) {
            this.resources.clear();
            this.history.clear();
            for (const [type, byId] of snapshot.resources)
                this.resources.set(type, byId);
            for (const [type, byId] of snapshot.history)
                this.history.set(type, byId);
        }
    }

    const repo = new StrictRepository();
    const router = new FhirRouter();
    router.add('GET', 'metadata', async () => [core.allOk, capabilities(checker.resourceTypes)]);

    // Medplum answers 400 to a conditional update of a Bundle entry that matches several resources: FHIR says 412.
    const statusOf = (result) => {
        if (refusals.has(result))
            return 422;
        if (result.issue?.some((i) => /matched multiple resources/.test(i.details?.text ?? '')))
            return 412;
        return core.getStatus(result);
    };

    // Each response entry of a batch or transaction gets its status, and the version in its location and etag.
    function describeEntries(bundle) {
        for (const entry of bundle.entry ?? []) {
            const response = entry.response ?? (entry.response = { status: '200' });
            if (response.outcome)
                response.status = String(statusOf(response.outcome));
            const resource = entry.resource;
            const version = resource?.meta?.versionId;
            if (version && /^2/.test(response.status)) {
                response.location = `${resource.resourceType}/${resource.id}/_history/${version}`;
                response.etag = `W/"${version}"`;
                if (resource.meta.lastUpdated)
                    response.lastModified = resource.meta.lastUpdated;
            }
        }
        return bundle;
    }

    // A transaction runs as Medplum's batch, undone as a whole at the first entry that fails: Medplum's own
    // transactions hold no lock on MemoryRepository, undo nothing, and refuse more than 8 entries when one is
    // conditional.
    async function transaction(bundle, headers) {
        const issues = checker.check(bundle);
        if (issues.length) {
            const error = refuse(issues);
            return [error.outcome];
        }
        const saved = repo.snapshot();
        const [result, response] = await router.handleRequest(
            { method: 'POST', url: '', pathname: '', body: bundle, params: {}, query: {}, headers, config: { transactions: false } }, repo);
        if (!core.isOk(result)) {
            repo.restore(saved);
            return [result];
        }
        describeEntries(response);
        const failed = (response.entry ?? []).find((entry) => !/^2/.test(entry.response?.status ?? ''));
        if (failed) {
            repo.restore(saved);
            const why = failed.response.outcome ?? outcome('processing', `entry failed with status ${failed.response.status}`);
            const index = response.entry.indexOf(failed);
            return [why, undefined, Number(failed.response.status), index];
        }
        return [result, response];
    }

    // Returns [status, resource or outcome, headers].
    async function handle(method, relative, body, headers, publicBase) {
        const relativePath = relative.split('?')[0];
        const type = relativePath.split('/').filter(Boolean)[0];
        if (type && !checker.resourceTypes.has(type) && type !== 'metadata' && !type.startsWith('$'))
            return [404, outcome('not-supported', `unknown resource type ${type}`)];

        let result, resource, status;
        if (method === 'POST' && !type && body?.resourceType === 'Bundle' && body.type === 'transaction') {
            let index;
            [result, resource, status, index] = await transaction(body, headers);
            if (index !== undefined)
                result = { ...result, issue: result.issue.map((i) => ({ ...i, diagnostics: `Bundle.entry[${index}]` + (i.diagnostics ? ': ' + i.diagnostics : '') })) };
            status = status ?? statusOf(result);
        } else {
            // An update that creates is a 201, which Medplum cannot tell from an update.
            let existed = true;
            const [, id, ...rest] = relativePath.split('/').filter(Boolean);
            if (method === 'PUT' && id && rest.length === 0 && !relative.includes('?'))
                existed = await repo.readResource(type, id).then(() => true, () => false);
            [result, resource] = await router.handleRequest(
                { method, url: relative, pathname: '', body, params: {}, query: {}, headers, config: { transactions: false } }, repo);
            status = statusOf(result);
            if (status === 200 && !existed)
                status = 201;
            if (resource?.resourceType === 'Bundle' && (resource.type === 'batch-response' || resource.type === 'transaction-response'))
                describeEntries(resource);
        }
        if (!/^2/.test(String(status)) || !resource)
            return [status, result, {}];

        const out = {};
        const version = resource.meta?.versionId;
        if (version && resource.id) {
            out.ETag = `W/"${version}"`;
            if (resource.meta.lastUpdated)
                out['Last-Modified'] = new Date(resource.meta.lastUpdated).toUTCString();
            if (status === 201)
                out.Location = `${publicBase}/${resource.resourceType}/${resource.id}/_history/${version}`;
        }
        if (resource.resourceType === 'Bundle' && resource.type === 'searchset')
            describeSearch(resource, publicBase, relative);
        return [status, resource, out];
    }

    function describeSearch(bundle, publicBase, relative) {
        for (const entry of bundle.entry ?? []) {
            entry.fullUrl = `${publicBase}/${entry.resource.resourceType}/${entry.resource.id}`;
            entry.search = { mode: 'match' };
        }
        const self = new URL(`${publicBase}/${relative.replace(/^\//, '')}`);
        bundle.link = [{ relation: 'self', url: self.href }];
        const count = Number(self.searchParams.get('_count'));
        const offset = Number(self.searchParams.get('_offset') ?? 0);
        if (count > 0 && offset + count < bundle.total) {
            const next = new URL(self.href);
            next.searchParams.set('_offset', String(offset + count));
            bundle.link.push({ relation: 'next', url: next.href });
        }
    }

    return { handle, reset: () => repo.clear() };
}

function capabilities(resourceTypes) {
    const interactions = ['read', 'vread', 'update', 'patch', 'delete', 'history-instance', 'create', 'search-type'];
    return {
        resourceType: 'CapabilityStatement',
        status: 'active',
        date: new Date().toISOString(),
        kind: 'instance',
        software: { name: 'Medplum FhirRouter and MemoryRepository, test server' },
        implementation: { description: 'FHIR R4 test server' },
        fhirVersion: '4.0.1',
        format: ['json'],
        rest: [{
            mode: 'server',
            resource: [...resourceTypes].sort().map((type) => ({
                type,
                interaction: interactions.map((code) => ({ code })),
                conditionalCreate: true,
                conditionalUpdate: true,
            })),
            interaction: [{ code: 'transaction' }, { code: 'batch' }, { code: 'search-system' }],
        }],
    };
}

function acceptsJson(accept) {
    if (!accept)
        return true;
    return accept.split(',').some((range) => {
        const type = range.split(';')[0].trim().toLowerCase();
        return type === '*/*' || type === 'application/*' || type === 'application/fhir+json' || type === 'application/json';
    });
}

function tokenMatches(header, token) {
    const given = /^Bearer\s+(\S+)\s*$/i.exec(header ?? '')?.[1];
    if (!given)
        return false;
    const a = Buffer.from(given);
    const b = Buffer.from(token);
    return a.length === b.length && crypto.timingSafeEqual(a, b);
}

function main() {
    let options;
    try {
        options = parseArguments(process.argv.slice(2));
    } catch (error) {
        process.stderr.write(`server.js: ${error.message}\n`);
        return 2;
    }
    const packages = loadPackages();
    let fhirPackagesThere = false;
    try {
        require.resolve(path.join(__dirname, 'node_modules', '@medplum', 'fhir-router'));
        fhirPackagesThere = true;
    } catch (error) {
        // reported below
    }
    if (!packages || !fhirPackagesThere) {
        process.stderr.write('FHIR server packages not installed: run scripts/install-deps.sh\n');
        return 77;
    }

    const fhir = createFhir(packages, createChecker(packages));
    let faults = [];
    let requests = [];

    const send = (res, status, body, headers = {}, type = 'application/fhir+json; charset=utf-8') => {
        const text = body === undefined ? '' : JSON.stringify(body);
        res.writeHead(status, { ...(text ? { 'Content-Type': type } : {}), 'Content-Length': Buffer.byteLength(text), ...headers });
        res.end(text);
    };
    const sendOutcome = (res, status, text, headers) =>
        send(res, status, outcome(issueCodeOfStatus[status] ?? (status >= 500 ? 'exception' : 'processing'), text), headers);

    function setFaults(list) {
        if (!Array.isArray(list))
            throw new Error('faults: a JSON list is expected');
        return list.map((fault, index) => {
            if (!fault || typeof fault !== 'object')
                throw new Error(`fault ${index}: an object is expected`);
            const times = fault.times ?? 1;
            if (!(times === 'always' || (Number.isInteger(times) && times > 0)))
                throw new Error(`fault ${index}: times is a positive integer or "always"`);
            if (fault.close !== undefined && fault.close !== 'before' && fault.close !== 'after')
                throw new Error(`fault ${index}: close is "before" or "after"`);
            if (fault.status !== undefined && !(Number.isInteger(fault.status) && fault.status >= 100 && fault.status <= 599))
                throw new Error(`fault ${index}: status is an HTTP status`);
            if (fault.status !== undefined && fault.close !== undefined)
                throw new Error(`fault ${index}: either status or close`);
            if (fault.delay !== undefined && !(Number.isFinite(fault.delay) && fault.delay >= 0))
                throw new Error(`fault ${index}: delay is a number of milliseconds`);
            if (fault.status === undefined && fault.close === undefined && fault.delay === undefined)
                throw new Error(`fault ${index}: give a status, a close or a delay`);
            return {
                method: fault.method ?? '*', path: fault.path ?? '', regex: new RegExp(fault.path ?? ''), remaining: times,
                delay: fault.delay, status: fault.status, text: fault.text, headers: fault.headers, close: fault.close,
            };
        });
    }
    const describeFault = ({ regex, ...fault }) => fault;

    function takeFault(method, url) {
        let decoded = url;
        try {
            decoded = decodeURIComponent(url);
        } catch (error) {
            // matched as received
        }
        const fault = faults.find((f) => f.remaining !== 0 && (f.method === '*' || f.method.toUpperCase() === method)
            && (f.regex.test(url) || f.regex.test(decoded)));
        if (fault && fault.remaining !== 'always')
            --fault.remaining;
        return fault;
    }

    async function admin(req, res, pathname, text) {
        const route = `${req.method} ${pathname}`;
        if (route === 'POST /$admin/faults') {
            try {
                faults = setFaults(JSON.parse(text || 'null'));
            } catch (error) {
                return send(res, 400, { error: error.message }, {}, 'application/json');
            }
            return send(res, 200, faults.map(describeFault), {}, 'application/json');
        }
        if (route === 'GET /$admin/faults')
            return send(res, 200, faults.map(describeFault), {}, 'application/json');
        if (route === 'POST /$admin/reset') {
            await serialized(async () => fhir.reset());
            faults = [];
            requests = [];
            return send(res, 200, {}, {}, 'application/json');
        }
        if (route === 'GET /$admin/requests')
            return send(res, 200, requests, {}, 'application/json');
        return send(res, 404, { error: `no admin route ${route}` }, {}, 'application/json');
    }

    // One FHIR interaction at a time, as a serializable database would order them.
    let queue = Promise.resolve();
    const serialized = (work) => {
        const run = queue.then(work);
        queue = run.catch(() => undefined);
        return run;
    };

    async function onRequest(req, res, text) {
        const url = new URL(req.url, 'http://127.0.0.1');
        const pathname = url.pathname;
        if (pathname.startsWith('/$admin/'))
            return admin(req, res, pathname, text);

        const inBase = options.base === '' || pathname === options.base || pathname.startsWith(options.base + '/');
        const headers = { ...req.headers };
        let body = null;
        if (text) {
            try {
                body = JSON.parse(text);
            } catch (error) {
                body = text;
            }
        }
        const record = {
            method: req.method, url: req.url, headers, body, time: new Date().toISOString(),
            token: options.token === null ? null : !req.headers.authorization ? 'missing' : tokenMatches(req.headers.authorization, options.token) ? 'ok' : 'wrong',
            fault: null, status: null, answered: false,
        };
        // The token itself is no business of the log: only whether it was the right one.
        if (headers.authorization)
            headers.authorization = headers.authorization.split(/\s+/)[0] + ' …';
        if (inBase)
            requests.push(record);
        const reply = (status, resource, extra, type) => {
            record.status = status;
            record.answered = true;
            send(res, status, resource, extra, type);
        };

        const fault = inBase ? takeFault(req.method, req.url) : undefined;
        if (fault) {
            const { regex, remaining, ...applied } = fault;
            record.fault = { index: faults.indexOf(fault), ...applied };
            if (fault.delay)
                await new Promise((resolve) => setTimeout(resolve, fault.delay));
            if (fault.close === 'before')
                return req.socket.destroy();
            if (fault.status !== undefined) {
                record.status = fault.status;
                record.answered = true;
                return sendOutcome(res, fault.status, fault.text ?? `fault injected: ${fault.status}`, fault.headers);
            }
        }
        const answer = async () => {
            if (!inBase)
                return [404, outcome('not-found', `not under the FHIR base ${options.base || '/'}`)];
            if (options.token !== null && record.token !== 'ok')
                return [401, outcome('login', record.token === 'missing' ? 'a bearer token is required' : 'the bearer token is not valid'),
                    { 'WWW-Authenticate': 'Bearer realm="fhir"' + (record.token === 'wrong' ? ', error="invalid_token"' : '') }];
            if (!acceptsJson(req.headers.accept) && url.searchParams.get('_format') === null)
                return [406, outcome('not-supported', 'this server only speaks application/fhir+json')];
            let fhirBody;
            if (text) {
                const type = (req.headers['content-type'] ?? '').split(';')[0].trim().toLowerCase();
                const allowed = req.method === 'PATCH' ? ['application/json-patch+json'] : ['application/fhir+json', 'application/json'];
                if (!allowed.includes(type))
                    return [415, outcome('not-supported', `a body of type ${allowed.join(' or ')} is expected, not ${type || 'none'}`)];
                if (typeof body === 'string')
                    return [400, outcome('structure', 'the body is not JSON')];
                fhirBody = body;
            }
            const publicBase = `${options.https ? 'https' : 'http'}://${req.headers.host ?? `127.0.0.1:${server.address().port}`}${options.base}`;
            const relative = req.url.slice(options.base.length) || '/';
            const [status, resource, extra] = await serialized(() => fhir.handle(req.method, relative, fhirBody, req.headers, publicBase));
            // Prefer: return=minimal | OperationOutcome, as FHIR http says.
            const prefer = /return=(minimal|OperationOutcome|representation)/.exec(req.headers.prefer ?? '')?.[1];
            if (/^2/.test(String(status)) && prefer === 'minimal')
                return [status, undefined, extra];
            if (/^2/.test(String(status)) && prefer === 'OperationOutcome')
                return [status, { resourceType: 'OperationOutcome', issue: [{ severity: 'information', code: 'informational', details: { text: 'done' } }] }, extra];
            return [status, resource, extra];
        };
        let status, resource, extra;
        try {
            [status, resource, extra] = await answer();
        } catch (error) {
            process.stderr.write(`server.js: ${error.stack ?? error}\n`);
            [status, resource, extra] = [500, outcome('exception', `internal error: ${error.message}`)];
        }
        if (fault?.close === 'after') {
            record.status = status;
            return req.socket.destroy();
        }
        reply(status, resource, extra);
    }

    const listener = (req, res) => {
        const chunks = [];
        let size = 0;
        req.on('data', (chunk) => {
            size += chunk.length;
            if (size > 64 * 1024 * 1024)
                req.socket.destroy();
            else
                chunks.push(chunk);
        });
        req.on('end', () => {
            onRequest(req, res, Buffer.concat(chunks).toString('utf8')).catch((error) => {
                process.stderr.write(`server.js: ${error.stack ?? error}\n`);
                if (!res.headersSent)
                    sendOutcome(res, 500, 'internal error');
            });
        });
    };

    let server;
    try {
        server = options.https
            ? https.createServer({ cert: fs.readFileSync(options.cert), key: fs.readFileSync(options.key) }, listener)
            : http.createServer(listener);
    } catch (error) {
        process.stderr.write(`server.js: cannot start TLS: ${error.message}\n`);
        return 2;
    }
    server.keepAliveTimeout = 30000;
    server.on('error', (error) => {
        process.stderr.write(`server.js: ${error.message}\n`);
        process.exit(2);
    });
    server.listen(options.port, '127.0.0.1', () => {
        process.stdout.write(`listening ${server.address().port}\n`);
    });

    const stop = () => {
        server.close();
        server.closeAllConnections?.();
        process.exit(0);
    };
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
    // Started through a pipe by a test: that test's end, even a crash, closes the pipe, and ends this server too.
    try {
        if (fs.fstatSync(0).isFIFO()) {
            process.stdin.on('end', stop);
            process.stdin.on('error', stop);
            process.stdin.resume();
        }
    } catch (error) {
        // no standard input at all
    }
    return undefined;
}

const code = main();
if (code !== undefined)
    process.exitCode = code;
