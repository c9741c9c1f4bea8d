// The decimal separator of the browser's first language, as the common
// locale data (CLDR) writes it, from the table that make_site.py writes in
// (decimal_separators.json): each separator with the language tags that
// take it, looked up from the tag's longest form to its language (de-CH,
// then de); the full stop for a language found nowhere, as the root locale
// has it. A table rather than Intl, whose number formats take tens of
// milliseconds to load in a new page.

export function browserDecimalSeparator() {
  const table = Object.entries(@DECIMAL_SEPARATORS@);
  for (const parts = navigator.language.toLowerCase().split("-"); parts.length > 0; parts.pop()) {
    const tag = ` ${parts.join("-")} `;
    for (const [separator, tags] of table) {
      if (` ${tags.toLowerCase()} `.includes(tag)) return separator;
    }
  }
  return ".";
}
