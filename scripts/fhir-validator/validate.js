#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Validates FHIR R4 JSON files (or the .json files of folders) with two validators we did not write: the official
// FHIR R4 JSON schema, and Medplum's StructureDefinition-based validator with the R4 definitions, which also checks
// each resource against the profiles its meta.profile declares (the R4 vital-signs ones among them). A file passes
// only with neither error nor warning. Exit status: 0 all valid, 1 one is not, 77 the validators are not installed
// (scripts/install-deps.sh installs them) or no file given.
//
// server.js validates what it is sent with the same checks: require() this file for createChecker().
'use strict';
const fs = require('fs');
const path = require('path');

const modules = path.join(__dirname, 'node_modules');

function loadPackages() {
    try {
        return {
            SchemaValidator: require(path.join(modules, '@asymmetrik', 'fhir-json-schema-validator')),
            core: require(path.join(modules, '@medplum', 'core')),
            definitions: require(path.join(modules, '@medplum', 'definitions')),
        };
    } catch (error) {
        return null;
    }
}

// Medplum's copies of the R4 definitions carry elements of its own (Meta.author, Meta.project...) that R4 lacks:
// drop every element the official R4 schema does not know, so that such a property is refused, as R4 refuses it.
function dropNonR4Elements(sd, definitions) {
    const definition = definitions[sd.id];
    if (!definition?.properties || !sd.snapshot)
        return;
    const known = Object.keys(definition.properties);
    const dropped = [];
    sd.snapshot.element = sd.snapshot.element.filter((element) => {
        const parts = element.path.split('.');
        if (dropped.some((prefix) => element.path.startsWith(prefix)))
            return false;
        if (parts.length !== 2)
            return true;
        const name = parts[1];
        const ok = name.endsWith('[x]')
            ? known.some((p) => p.startsWith(name.slice(0, -3)) && /^[A-Z]/.test(p.slice(name.length - 3)))
            : known.includes(name);
        if (!ok)
            dropped.push(element.path + '.');
        return ok;
    });
}

// Medplum takes the type of a reference from its text before the first '/': that of a urn:uuid: entry of the Bundle,
// or of an absolute URL, would be misread. Give it a copy where those point to Type/id, so that their target type is
// still checked.
function withLocalReferences(resource, typesByFullUrl) {
    return JSON.parse(JSON.stringify(resource), (key, value) => {
        if (key !== 'reference' || typeof value !== 'string')
            return value;
        const type = typesByFullUrl.get(value);
        if (type)
            return `${type}/${value.replace(/^.*[:/]/, '')}`;
        const absolute = /^https?:\/\/.*\/([A-Z][A-Za-z]+\/[A-Za-z0-9\-.]{1,64})(\/_history\/[A-Za-z0-9\-.]{1,64})?$/.exec(value);
        return absolute ? absolute[1] : value;
    });
}

function issueText(issue) {
    return issue.details?.text ?? issue.diagnostics ?? issue.code;
}

// Loads both validators (about a second). check(resource) returns every issue found, each
// { severity: 'error' | 'warning', expression, message, source }.
function createChecker(packages = loadPackages()) {
    const { SchemaValidator, core, definitions } = packages;

    const schemaValidator = new SchemaValidator(undefined, { logger: false, allErrors: true });
    schemaValidator.ajv.addSchema(schemaValidator.schema, 'fhir-r4');
    const schemaDefinitions = schemaValidator.schema.definitions;
    const schemaOf = (resourceType) =>
        schemaDefinitions[resourceType] && schemaValidator.schema.discriminator.mapping[resourceType]
            ? schemaValidator.ajv.getSchema(`fhir-r4#/definitions/${resourceType}`)
            : undefined;

    const profiles = new Map();
    for (const file of ['fhir/r4/profiles-types.json', 'fhir/r4/profiles-resources.json']) {
        const bundle = definitions.readJson(file);
        for (const entry of bundle.entry) {
            if (entry.resource.resourceType !== 'StructureDefinition')
                continue;
            dropNonR4Elements(entry.resource, schemaDefinitions);
            profiles.set(entry.resource.url, entry.resource);
        }
        core.indexStructureDefinitionBundle(bundle);
    }
    // The other core profiles (vital signs...) each land in a namespace of their own, so that they never change the
    // base types. Medplum cannot read a few of them: those are known but cannot be checked.
    const unreadable = new Map();
    for (const entry of definitions.readJson('fhir/r4/profiles-others.json').entry) {
        const sd = entry.resource;
        if (sd.resourceType !== 'StructureDefinition')
            continue;
        try {
            core.loadDataType(sd);
            profiles.set(sd.url, sd);
        } catch (error) {
            unreadable.set(sd.url, error.message);
        }
    }

    // Medplum's expressions start at the type validated: rebase those of an entry on the path of the entry.
    const rebase = (expression, resourceType, at) =>
        at && (expression === resourceType || expression.startsWith(resourceType + '.') || expression.startsWith(resourceType + '['))
            ? at + expression.slice(resourceType.length)
            : expression;

    function medplum(resource, at, profile) {
        let issues;
        try {
            issues = core.validateResource(resource, profile ? { profile } : undefined);
        } catch (error) {
            issues = error.outcome?.issue ?? [{ severity: 'error', code: 'exception', details: { text: String(error.message ?? error) } }];
        }
        return issues.filter((issue) => issue.severity !== 'information').map((issue) => ({
            severity: issue.severity === 'warning' ? 'warning' : 'error',
            expression: rebase(issue.expression?.[0] ?? resource.resourceType, resource.resourceType, at),
            message: issueText(issue),
            source: profile ? `profile ${profile.url}` : 'R4 definitions',
        }));
    }

    function schemaIssues(resource, at, skipEntries) {
        const validate = schemaOf(resource.resourceType);
        if (!validate)
            return [{ severity: 'error', expression: at || 'resourceType', message: `unknown R4 resourceType '${resource.resourceType}'`, source: 'JSON schema' }];
        if (validate(resource))
            return [];
        // Resources inside a Bundle match the schema's oneOf over every type: those errors are noise, and each entry
        // is checked against the schema of its own type instead.
        return validate.errors.filter((e) => !(skipEntries && /^\.entry\[\d+\]\.resource/.test(e.dataPath))).map((e) => {
            let expression = (at || resource.resourceType) + e.dataPath;
            let message = e.message;
            if (e.keyword === 'additionalProperties') {
                expression += '.' + e.params.additionalProperty;
                message = 'is not an R4 property';
            } else if (e.keyword === 'enum') {
                message = `should be one of ${e.params.allowedValues.join(', ')}`;
            } else if (e.keyword === 'pattern') {
                message = 'has an invalid format for its FHIR type';
            }
            return { severity: 'error', expression, message, source: 'JSON schema' };
        });
    }

    function profileIssues(resource, at) {
        const issues = [];
        for (const url of resource.meta?.profile ?? []) {
            const canonical = String(url).split('|')[0];
            const profile = profiles.get(canonical);
            if (profile)
                issues.push(...medplum(resource, at, profile));
            else
                issues.push({
                    severity: 'warning',
                    expression: `${at || resource.resourceType}.meta.profile`,
                    message: unreadable.has(canonical)
                        ? `profile ${url} cannot be checked: ${unreadable.get(canonical)}`
                        : `profile ${url} is unknown: not checked`,
                    source: 'profiles',
                });
        }
        return issues;
    }

    function check(resource) {
        if (!resource || typeof resource !== 'object' || Array.isArray(resource) || typeof resource.resourceType !== 'string')
            return [{ severity: 'error', expression: '', message: 'not a FHIR resource: no resourceType', source: 'JSON' }];
        const isBundle = resource.resourceType === 'Bundle';
        const entries = isBundle && Array.isArray(resource.entry) ? resource.entry : [];
        const typesByFullUrl = new Map(entries.filter((e) => typeof e?.fullUrl === 'string' && e.resource?.resourceType)
            .map((e) => [e.fullUrl, e.resource.resourceType]));
        const local = withLocalReferences(resource, typesByFullUrl);
        const issues = [...schemaIssues(resource, '', isBundle), ...medplum(local, ''), ...profileIssues(local, '')];
        // Medplum checks no invariant of a resource inside a Bundle (obs-6...), nor its profiles: check each entry too.
        entries.forEach((entry, i) => {
            const inner = entry?.resource;
            if (!inner || typeof inner !== 'object')
                return;
            const at = `Bundle.entry[${i}].resource`;
            issues.push(...schemaIssues(inner, at, false), ...medplum(local.entry[i].resource, at), ...profileIssues(local.entry[i].resource, at));
        });
        // A profile repeats what the base definition already says of its type.
        const seen = new Set();
        return issues.filter((issue) => {
            const key = `${issue.severity}|${issue.expression}|${issue.message}|${issue.source === 'JSON schema'}`;
            return !seen.has(key) && seen.add(key);
        });
    }

    return { check, profiles, resourceTypes: new Set(Object.keys(schemaValidator.schema.discriminator.mapping)) };
}

function main(names) {
    const packages = loadPackages();
    if (!packages) {
        console.log('FHIR validators not installed: run scripts/install-deps.sh');
        return 77;
    }
    // Files, or folders whose .json files are taken.
    const files = names.flatMap((name) =>
        fs.existsSync(name) && fs.statSync(name).isDirectory()
            ? fs.readdirSync(name).filter((f) => f.endsWith('.json')).sort().map((f) => path.join(name, f))
            : [name]);
    if (files.length === 0) {
        console.log('no file to validate');
        return 77;
    }

    const { check } = createChecker(packages);
    let failed = 0;
    for (const file of files) {
        let resource;
        try {
            resource = JSON.parse(fs.readFileSync(file, 'utf8'));
        } catch (error) {
            console.log(`${file}: not JSON: ${error.message}`);
            ++failed;
            continue;
        }
        const issues = check(resource);
        if (issues.length === 0) {
            console.log(`${file}: valid FHIR R4 ${resource.resourceType}`);
            continue;
        }
        ++failed;
        const errors = issues.filter((issue) => issue.severity === 'error').length;
        console.log(`${file}: ${errors} errors, ${issues.length - errors} warnings`);
        for (const issue of issues.slice(0, 40))
            console.log(`  ${issue.severity} ${issue.expression || '/'}: ${issue.message} (${issue.source})`);
        if (issues.length > 40)
            console.log(`  ... and ${issues.length - 40} more`);
    }
    console.log(`${files.length - failed} passed, ${failed} failed`);
    return failed === 0 ? 0 : 1;
}

if (require.main === module)
    process.exitCode = main(process.argv.slice(2));

module.exports = { createChecker, loadPackages };
