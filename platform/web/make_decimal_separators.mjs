// Writes decimal_separators.json: the decimal separator of every language
// tag that the common locale data (CLDR, here node's Intl) knows, grouped by
// separator, with only the tags whose separator differs from the one their
// shorter tag gives (de-CH beside de; de-AT not). The page looks a tag up
// from its longest form to its language (system_locale.js); a tag found
// nowhere takes the full stop, as the root locale does.
//
//   node platform/web/make_decimal_separators.mjs > platform/web/decimal_separators.json
const letters = "abcdefghijklmnopqrstuvwxyz";
const codes = [];
for (const a of letters) {
  for (const b of letters) {
    codes.push(a + b);
    for (const c of letters) codes.push(a + b + c);
  }
}
const regions = ["001", "150", "419"];
for (const a of letters) for (const b of letters) regions.push((a + b).toUpperCase());

const separatorOf = (tag) =>
  new Intl.NumberFormat(tag).formatToParts(1.5).find((part) => part.type === "decimal")?.value ?? ".";
// Whether the locale data has this tag itself, not only a shorter one.
const known = (tag) => {
  try {
    return new Intl.NumberFormat(tag).resolvedOptions().locale === tag;
  } catch {
    return false; // not a well-formed tag
  }
};

const languages = Intl.NumberFormat.supportedLocalesOf(codes).filter(known);
const scripts = new Set(languages.map((language) => new Intl.Locale(language).maximize().script));
const separators = new Map();
for (const language of languages) {
  separators.set(language, separatorOf(language));
  const written = [...scripts].map((script) => `${language}-${script}`).filter(known);
  for (const tag of written) separators.set(tag, separatorOf(tag));
  for (const base of [language, ...written]) {
    for (const region of regions) {
      const tag = `${base}-${region}`;
      if (known(tag)) separators.set(tag, separatorOf(tag));
    }
  }
}

// Shorter tags first, so that each is kept only where it differs from what
// its shorter form already gives.
const kept = new Map();
const lookUp = (tag) => {
  for (const parts = tag.split("-"); parts.length > 0; parts.pop()) {
    const separator = kept.get(parts.join("-"));
    if (separator !== undefined) return separator;
  }
  return ".";
};
const bySubtags = [...separators.keys()].sort((a, b) => a.split("-").length - b.split("-").length);
for (const tag of bySubtags) {
  if (separators.get(tag) !== lookUp(tag)) kept.set(tag, separators.get(tag));
}
for (const [tag, separator] of separators) {
  if (lookUp(tag) !== separator) throw new Error(`${tag} would be read as ${lookUp(tag)}`);
}
const groups = {};
for (const [tag, separator] of kept) (groups[separator] ??= []).push(tag);
for (const tags of Object.values(groups)) tags.sort();
console.log(JSON.stringify(Object.fromEntries(Object.entries(groups).map(([s, tags]) => [s, tags.join(" ")]))));
