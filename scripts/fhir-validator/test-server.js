#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the FHIR test server (server.js) as the program's tests use it, and validate.js on a body weight.
// Exit status 77 when the packages are not installed (scripts/install-deps.sh installs them).
'use strict';
const { spawn, execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const https = require('https');
const os = require('os');
const path = require('path');

if (!require('./validate.js').loadPackages() || !fs.existsSync(path.join(__dirname, 'node_modules', '@medplum', 'fhir-router'))) {
    console.log('FHIR server packages not installed: run scripts/install-deps.sh');
    process.exit(77);
}

const { describe, it, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');

const TOKEN = 'secret-token-4217';
const BASE = '/fhir/R4';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fhir-server-test-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

function start(args) {
    const child = spawn(process.execPath, [path.join(__dirname, 'server.js'), ...args], { stdio: ['pipe', 'pipe', 'inherit'] });
    return new Promise((resolve, reject) => {
        let out = '';
        child.once('exit', (code) => reject(new Error(`server.js exited with ${code}`)));
        child.stdout.on('data', (data) => {
            out += data;
            const match = /^listening (\d+)\n/.exec(out);
            if (match)
                resolve({ child, port: Number(match[1]), stdout: () => out });
        });
    });
}

// Resolves with { status, headers, body } (body parsed when JSON), rejects when the connection ends unanswered.
function call(server, method, url, { body, headers = {}, token = TOKEN, tls, timeout } = {}) {
    const text = body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body);
    const options = {
        host: '127.0.0.1', port: server.port, method, path: url.startsWith('/$admin') ? url : BASE + url, agent: false,
        headers: {
            Accept: 'application/fhir+json',
            ...(text !== undefined ? { 'Content-Type': 'application/fhir+json' } : {}),
            ...(token ? { Authorization: `Bearer ${token}` } : {}),
            ...headers,
        },
        ...(tls ?? {}),
    };
    return new Promise((resolve, reject) => {
        const request = (tls ? https : http).request(options, (res) => {
            const chunks = [];
            res.on('data', (chunk) => chunks.push(chunk));
            res.on('end', () => {
                const raw = Buffer.concat(chunks).toString('utf8');
                resolve({ status: res.statusCode, headers: res.headers, body: raw ? JSON.parse(raw) : undefined });
            });
            res.on('error', reject);
        });
        request.on('error', reject);
        if (timeout)
            request.setTimeout(timeout, () => request.destroy(new Error('timed out')));
        request.end(text);
    });
}

const patient = (value, family = 'Dupont') => ({
    resourceType: 'Patient',
    identifier: [{ system: 'urn:oid:1.2.250.1.213.1.4.8', value }],
    name: [{ family, given: ['Jeanne'] }],
    gender: 'female',
    birthDate: '1938-04-12',
});

const LOINC_WEIGHT = { system: 'http://loinc.org', code: '29463-7', display: 'Body weight' };
const weight = (subject, kg, when, category = 'vital-signs') => ({
    resourceType: 'Observation',
    meta: { profile: ['http://hl7.org/fhir/StructureDefinition/bodyweight'] },
    status: 'final',
    category: [{ coding: [{ system: 'http://terminology.hl7.org/CodeSystem/observation-category', code: category }] }],
    code: { coding: [LOINC_WEIGHT] },
    subject: { reference: subject },
    effectiveDateTime: when,
    valueQuantity: { value: kg, unit: 'kg', system: 'http://unitsofmeasure.org', code: 'kg' },
});

const encounter = (value, subject) => ({
    resourceType: 'Encounter',
    identifier: [{ system: 'urn:example:consultation', value }],
    status: 'finished',
    class: { system: 'http://terminology.hl7.org/CodeSystem/v3-ActCode', code: 'AMB' },
    subject: { reference: subject },
});

const idOf = (location) => /\/(Patient|Encounter|Observation)\/([^/]+)\/_history\/[^/]+$/.exec(location)[2];
const search = async (server, query) => (await call(server, 'GET', query)).body;

describe('FHIR server', () => {
    let server;
    before(async () => {
        server = await start(['--port', '0', '--token', TOKEN]);
    });
    after(() => server.child.kill());
    beforeEach(async () => {
        assert.equal((await call(server, 'POST', '/$admin/reset')).status, 200);
    });

    it('prints only its port on stdout', () => {
        assert.match(server.stdout(), /^listening \d+\n$/);
    });

    it('creates a resource at an id of its own, reads it back, and finds it by each parameter of a patient', async () => {
        const created = await call(server, 'POST', '/Patient', { body: { ...patient('1850412345678'), id: 'chosen' } });
        assert.equal(created.status, 201);
        assert.match(created.headers.location, new RegExp(`^http://127.0.0.1:${server.port}${BASE}/Patient/[^/]+/_history/[^/]+$`));
        const id = idOf(created.headers.location);
        assert.notEqual(id, 'chosen');
        assert.equal(created.headers.etag, `W/"${created.body.meta.versionId}"`);

        const read = await call(server, 'GET', `/Patient/${id}`);
        assert.equal(read.status, 200);
        assert.equal(read.body.name[0].family, 'Dupont');
        assert.equal((await call(server, 'GET', '/Patient/absent')).status, 404);

        await call(server, 'POST', '/Patient', { body: patient('2860512345678', 'Martin') });
        for (const [query, total] of [
            ['identifier=urn:oid:1.2.250.1.213.1.4.8|1850412345678', 1],
            ['identifier=urn:oid:1.2.250.1.213.1.4.8|0000000000000', 0],
            ['identifier=urn:other|1850412345678', 0],
            ['family=Dupont', 1],
            ['given=Jeanne', 2],
            ['birthdate=1938-04-12', 2],
            ['birthdate=ge1939-01-01', 0],
        ]) {
            const bundle = await search(server, `/Patient?${query}`);
            assert.equal(bundle.type, 'searchset', query);
            assert.equal(bundle.total, total, query);
        }
        assert.equal((await call(server, 'GET', '/Patient?unknown-parameter=1')).status, 400);
    });

    it('searches observations by subject, code, date and category, sorted and paged', async () => {
        const id = idOf((await call(server, 'POST', '/Patient', { body: patient('1') })).headers.location);
        const other = idOf((await call(server, 'POST', '/Patient', { body: patient('2') })).headers.location);
        const albumin = {
            resourceType: 'Observation', status: 'final', code: { coding: [{ system: 'http://loinc.org', code: '1751-7' }] },
            category: [{ coding: [{ system: 'http://terminology.hl7.org/CodeSystem/observation-category', code: 'laboratory' }] }],
            subject: { reference: `Patient/${id}` }, effectiveDateTime: '2024-03-01', valueQuantity: { value: 32, unit: 'g/L', system: 'http://unitsofmeasure.org', code: 'g/L' },
        };
        for (const body of [weight(`Patient/${id}`, 52, '2024-01-10'), weight(`Patient/${id}`, 50, '2024-02-10'),
            weight(`Patient/${id}`, 48, '2024-03-10'), weight(`Patient/${other}`, 70, '2024-03-10'), albumin])
            assert.equal((await call(server, 'POST', '/Observation', { body })).status, 201);

        for (const [query, values] of [
            [`subject=Patient/${id}&code=http://loinc.org|29463-7&_sort=-date`, [48, 50, 52]],
            [`patient=${id}&code=http://loinc.org|29463-7,http://loinc.org|1751-7&_sort=date`, [52, 50, 32, 48]],
            [`patient=${id}&date=ge2024-02-01&_sort=-date`, [48, 32, 50]],
            [`patient=${id}&category=vital-signs&_sort=-date&_count=2`, [48, 50]],
            [`patient=${id}&category=http://terminology.hl7.org/CodeSystem/observation-category|laboratory`, [32]],
        ]) {
            const bundle = await search(server, `/Observation?${query}`);
            assert.deepEqual((bundle.entry ?? []).map((e) => e.resource.valueQuantity.value), values, query);
        }
        const paged = await search(server, `/Observation?patient=${id}&category=vital-signs&_sort=-date&_count=2`);
        assert.equal(paged.total, 3);
        const next = paged.link.find((l) => l.relation === 'next').url;
        const rest = await search(server, next.slice(next.indexOf(BASE) + BASE.length));
        assert.deepEqual(rest.entry.map((e) => e.resource.valueQuantity.value), [52]);
    });

    it('creates through an update at the id the client gives, then updates it', async () => {
        const body = { ...patient('3'), id: 'mine' };
        const first = await call(server, 'PUT', '/Patient/mine', { body });
        const second = await call(server, 'PUT', '/Patient/mine', { body: { ...body, gender: 'other' } });
        assert.deepEqual([first.status, second.status], [201, 200]);
        assert.match(first.headers.location, /\/Patient\/mine\/_history\//);
        assert.equal((await call(server, 'GET', '/Patient/mine')).body.gender, 'other');
        assert.equal((await call(server, 'PUT', '/Patient/other', { body })).status, 400);
    });

    it('creates once through If-None-Exist, and refuses to choose between two matches', async () => {
        const headers = { 'If-None-Exist': 'identifier=urn:oid:1.2.250.1.213.1.4.8|42' };
        const first = await call(server, 'POST', '/Patient', { body: patient('42'), headers });
        const second = await call(server, 'POST', '/Patient', { body: patient('42'), headers });
        assert.deepEqual([first.status, second.status], [201, 200]);
        assert.equal(second.body.id, first.body.id);
        await call(server, 'POST', '/Patient', { body: patient('42') });
        assert.equal((await call(server, 'POST', '/Patient', { body: patient('42'), headers })).status, 412);
    });

    it('updates an encounter by identifier twice into one, and refuses to choose between two matches', async () => {
        const url = '/Encounter?identifier=urn:example:consultation|c-1';
        const first = await call(server, 'PUT', url, { body: encounter('c-1', 'Patient/p') });
        const again = { ...encounter('c-1', 'Patient/p'), status: 'cancelled' };
        const second = await call(server, 'PUT', url, { body: again });
        assert.deepEqual([first.status, second.status], [201, 200]);
        const found = await search(server, url);
        assert.equal(found.total, 1);
        assert.equal(found.entry[0].resource.status, 'cancelled');

        await call(server, 'POST', '/Encounter', { body: encounter('c-1', 'Patient/p') });
        assert.equal((await call(server, 'PUT', url, { body: again })).status, 412);
    });

    // Patient created if absent, encounter updated by its identifier, a weight referring to both by urn:uuid:, as
    // more than 8 entries, which Medplum's own transactions refuse with a conditional entry.
    const consultation = (kgs) => ({
        resourceType: 'Bundle',
        type: 'transaction',
        entry: [
            { fullUrl: 'urn:uuid:6d1e8a8e-0f5c-4c35-9c57-2e2f6a1b0001', resource: patient('7'),
                request: { method: 'POST', url: 'Patient', ifNoneExist: 'identifier=urn:oid:1.2.250.1.213.1.4.8|7' } },
            { fullUrl: 'urn:uuid:6d1e8a8e-0f5c-4c35-9c57-2e2f6a1b0002', resource: encounter('c-7', 'urn:uuid:6d1e8a8e-0f5c-4c35-9c57-2e2f6a1b0001'),
                request: { method: 'PUT', url: 'Encounter?identifier=urn:example:consultation|c-7' } },
            ...kgs.map((kg, i) => ({
                fullUrl: `urn:uuid:6d1e8a8e-0f5c-4c35-9c57-2e2f6a1b1${String(i).padStart(3, '0')}`,
                resource: { ...weight('urn:uuid:6d1e8a8e-0f5c-4c35-9c57-2e2f6a1b0001', kg, `2024-05-${String(i + 1).padStart(2, '0')}`),
                    encounter: { reference: 'urn:uuid:6d1e8a8e-0f5c-4c35-9c57-2e2f6a1b0002' } },
                request: { method: 'POST', url: 'Observation' },
            })),
        ],
    });

    it('runs a transaction twice: one patient, one encounter, the references resolved', async () => {
        const kgs = [50, 51, 52, 53, 54, 55, 56, 57];
        const first = await call(server, 'POST', '', { body: consultation(kgs) });
        assert.equal(first.status, 200);
        assert.equal(first.body.type, 'transaction-response');
        assert.deepEqual(first.body.entry.map((e) => e.response.status), kgs.map(() => '201').concat('201', '201'));
        for (const entry of first.body.entry)
            assert.match(entry.response.location, /^(Patient|Encounter|Observation)\/[^/]+\/_history\/[^/]+$/);

        const second = await call(server, 'POST', '', { body: consultation(kgs) });
        assert.deepEqual(second.body.entry.slice(0, 2).map((e) => e.response.status), ['200', '200']);
        const patients = await search(server, '/Patient?identifier=urn:oid:1.2.250.1.213.1.4.8|7');
        const encounters = await search(server, '/Encounter?identifier=urn:example:consultation|c-7');
        assert.deepEqual([patients.total, encounters.total], [1, 1]);
        const id = patients.entry[0].resource.id;
        assert.equal(encounters.entry[0].resource.subject.reference, `Patient/${id}`);
        const weights = await search(server, `/Observation?subject=Patient/${id}`);
        assert.equal(weights.total, 2 * kgs.length);
        for (const entry of weights.entry)
            assert.equal(entry.resource.encounter.reference, `Encounter/${encounters.entry[0].resource.id}`);
    });

    describe('refuses what is not valid R4, with why', () => {
        for (const [name, url, body, expression] of [
            ['a code out of its value set', '/Patient', { ...patient('1'), gender: 'f' }, 'Patient.gender'],
            ['a property R4 does not have', '/Patient', { ...patient('1'), meta: { author: { reference: 'Practitioner/1' } } }, 'Patient.meta.author'],
            ['a broken invariant', '/Observation', { ...weight('Patient/1', 50, '2024-01-01'), dataAbsentReason: { text: 'x' } }, 'Observation'],
            ['a weight in category exam that claims the bodyweight profile', '/Observation', weight('Patient/1', 50, '2024-01-01', 'exam'), 'Observation.category'],
            ['an unknown profile', '/Patient', { ...patient('1'), meta: { profile: ['http://example.org/StructureDefinition/none'] } }, 'Patient.meta.profile'],
        ]) {
            it(name, async () => {
                const answer = await call(server, 'POST', url, { body });
                assert.equal(answer.status, 422);
                assert.equal(answer.body.resourceType, 'OperationOutcome');
                assert.ok(answer.body.issue.some((i) => i.expression?.includes(expression)), JSON.stringify(answer.body.issue));
                assert.equal((await search(server, url)).total, 0);
            });
        }

        it('an update, too', async () => {
            const created = await call(server, 'POST', '/Patient', { body: patient('1') });
            const answer = await call(server, 'PUT', `/Patient/${created.body.id}`, { body: { ...created.body, gender: 'f' } });
            assert.equal(answer.status, 422);
            assert.equal((await call(server, 'GET', `/Patient/${created.body.id}`)).body.gender, 'female');
        });

        it('a transaction with one invalid entry, which then changes nothing', async () => {
            const bundle = consultation([50, 51]);
            bundle.entry[3].resource.category[0].coding[0].code = 'exam';
            const answer = await call(server, 'POST', '', { body: bundle });
            assert.equal(answer.status, 422);
            assert.ok(answer.body.issue.some((i) => i.expression?.[0] === 'Bundle.entry[3].resource.category'), JSON.stringify(answer.body.issue));
            for (const type of ['Patient', 'Encounter', 'Observation'])
                assert.equal((await search(server, `/${type}`)).total, 0, type);
        });

        it('a transaction whose entry fails once running, which then changes nothing', async () => {
            await call(server, 'POST', '/Encounter', { body: encounter('c-7', 'Patient/p') });
            await call(server, 'POST', '/Encounter', { body: encounter('c-7', 'Patient/p') });
            const answer = await call(server, 'POST', '', { body: consultation([50]) });
            assert.equal(answer.status, 412);
            assert.equal((await search(server, '/Patient')).total, 0);
            assert.equal((await search(server, '/Observation')).total, 0);
        });
    });

    describe('bearer token', () => {
        for (const [name, token, expected] of [['none', null, 'missing'], ['another', 'other-token', 'wrong']]) {
            it(`answers 401 to ${name}, and keeps no token in the log`, async () => {
                const answer = await call(server, 'GET', '/Patient', { token });
                assert.equal(answer.status, 401);
                assert.match(answer.headers['www-authenticate'], /^Bearer realm="fhir"/);
                assert.equal(answer.body.resourceType, 'OperationOutcome');
                const [request] = (await call(server, 'GET', '/$admin/requests')).body;
                assert.equal(request.token, expected);
                assert.ok(!JSON.stringify(request).includes(token ?? TOKEN));
            });
        }
    });

    describe('faults', () => {
        const setFaults = async (faults) => assert.equal((await call(server, 'POST', '/$admin/faults', { body: faults, token: null })).status, 200);
        const requests = async () => (await call(server, 'GET', '/$admin/requests')).body;
        const patients = async () => (await search(server, '/Patient')).total;

        it('answers the status and text given, as many times as given, to the method and path given only', async () => {
            await setFaults([{ method: 'POST', path: '/Patient$', status: 503, text: 'maintenance', times: 2, headers: { 'Retry-After': '1' } }]);
            assert.equal((await call(server, 'GET', '/Patient')).status, 200);
            for (let i = 0; i < 2; ++i) {
                const answer = await call(server, 'POST', '/Patient', { body: patient('1') });
                assert.equal(answer.status, 503);
                assert.equal(answer.headers['retry-after'], '1');
                assert.equal(answer.body.issue[0].details.text, 'maintenance');
            }
            assert.equal((await call(server, 'POST', '/Patient', { body: patient('1') })).status, 201);
            assert.equal(await patients(), 1);
            assert.deepEqual((await requests()).map((r) => [r.method, r.status, r.fault?.index ?? null]),
                [['GET', 200, null], ['POST', 503, 0], ['POST', 503, 0], ['POST', 201, null], ['GET', 200, null]]);
        });

        it('processes then closes without answering: the lost answer', async () => {
            await setFaults([{ method: 'POST', path: 'Patient', close: 'after' }]);
            await assert.rejects(call(server, 'POST', '/Patient', { body: patient('1') }));
            assert.equal(await patients(), 1);
            const [request] = await requests();
            assert.deepEqual([request.status, request.answered, request.body.identifier[0].value], [201, false, '1']);
        });

        it('closes at once without processing', async () => {
            await setFaults([{ path: 'Patient', close: 'before' }]);
            await assert.rejects(call(server, 'POST', '/Patient', { body: patient('1') }));
            assert.equal(await patients(), 0);
            const [request] = await requests();
            assert.deepEqual([request.status, request.answered], [null, false]);
        });

        it('delays the answer past a client that gives up, and still processes', async () => {
            await setFaults([{ path: 'Patient', delay: 1500 }]);
            await assert.rejects(call(server, 'POST', '/Patient', { body: patient('1'), timeout: 200 }), /timed out/);
            await new Promise((resolve) => setTimeout(resolve, 1800));
            assert.equal(await patients(), 1);
        });

        it('refuses a fault it cannot apply', async () => {
            for (const fault of [{ path: 'x' }, { path: 'x', close: 'later' }, { path: 'x', status: 500, close: 'after' }, { path: 'x', status: 500, times: 0 }])
                assert.equal((await call(server, 'POST', '/$admin/faults', { body: [fault] })).status, 400, JSON.stringify(fault));
        });
    });
});

describe('FHIR server over https with a self-signed certificate', () => {
    const openssl = spawnSync('openssl', ['version']).status === 0;
    let server;
    const cert = path.join(work, 'cert.pem');
    const key = path.join(work, 'key.pem');
    before(async () => {
        if (!openssl)
            return;
        execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=127.0.0.1',
            '-addext', 'subjectAltName=IP:127.0.0.1', '-days', '2', '-keyout', key, '-out', cert], { stdio: 'ignore' });
        server = await start(['--https', '--cert', cert, '--key', key]);
    });
    after(() => server?.child.kill());

    it('serves a client that trusts that certificate, and no other', { skip: !openssl && 'openssl not found' }, async () => {
        const answer = await call(server, 'POST', '/Patient', { body: patient('1'), tls: { ca: fs.readFileSync(cert) } });
        assert.equal(answer.status, 201);
        assert.match(answer.headers.location, /^https:\/\/127\.0\.0\.1:\d+\/fhir\/R4\/Patient\//);
        await assert.rejects(call(server, 'GET', '/Patient', { tls: {} }), /self[- ]signed/);
    });
});

describe('validate.js', () => {
    const validate = (name, resource) => {
        const file = path.join(work, name);
        fs.writeFileSync(file, JSON.stringify(resource));
        return spawnSync(process.execPath, [path.join(__dirname, 'validate.js'), file], { encoding: 'utf8' });
    };

    it('passes a body weight that meets the bodyweight profile', () => {
        const run = validate('weight.json', weight('Patient/1', 50, '2024-01-01'));
        assert.equal(run.status, 0, run.stdout);
    });

    it('fails a weight in category exam that claims the bodyweight profile, saying where', () => {
        const run = validate('exam.json', weight('Patient/1', 50, '2024-01-01', 'exam'));
        assert.equal(run.status, 1, run.stdout);
        assert.match(run.stdout, /error Observation\.category: .*bodyweight/);
    });
});
