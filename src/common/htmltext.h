#pragma once
// Plain text from the HTML of a flash-card field (UTF-8 in, UTF-8 out).
//
// Tags and comments are removed; the tags that break a line in a browser
// (br, div, p, li, tr, headings, ...) become a line feed; the content of
// script and style elements is dropped. Character references are decoded:
// numeric ones and the common named ones (&amp;, &lt;, &nbsp; as a plain space,
// accented letters, quotes, dashes, ...); an unknown or malformed one stays as
// it stands. A '<' that does not begin a tag ("a < b", "<3") stays too. Line
// feeds and other white space of the input are kept as they are.

#include <string>
#include <string_view>

std::string HtmlToText(std::string_view html);
