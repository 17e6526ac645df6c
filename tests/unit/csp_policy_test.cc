/*
 * Checks how a policy text is parsed into directives and written back as a header, with or without
 * additions for one page. Parsing keeps the order in which directives first appear, and
 * header_with() merges nonces and hashes into the output while the parsed policy stays as it was,
 * so one policy can serve many responses.
 */
#include "core/csp_policy.h"

#include <gtest/gtest.h>

#include "core/config.h"

namespace tavix {
namespace {

TEST(CspPolicyTest, ProductPolicyRoundTrips) {
  const std::string text = make_config().security.content_security_policy;
  const CspPolicy policy = CspPolicy::parse(text);
  // With no extensions the output must equal the input byte for byte.
  EXPECT_EQ(policy.header_with({}), text);
  for (const char* d : {"default-src", "img-src", "style-src", "font-src", "script-src",
                        "connect-src", "frame-src"}) {
    EXPECT_NE(policy.sources(d), nullptr) << d;
  }
}

// Trimming covers Unicode spaces too, here U+3000 and U+00A0. The second img-src replaces the
// sources of the first but keeps its place at the front, and a directive without sources is
// written with a space after its name.
TEST(CspPolicyTest, ParsingTrimsSplitsAndReplacesDuplicates) {
  const CspPolicy policy =
      CspPolicy::parse(" img-src a b ;\u3000script-src x\u00A0; img-src c;frame-src");
  EXPECT_EQ(policy.header_with({}), "img-src c; script-src x; frame-src ");
}

TEST(CspPolicyTest, ExtensionsAddSelfNoncesThenHashesWithUnsafeHashesBeforeAttributes) {
  const CspPolicy policy = CspPolicy::parse("style-src 'unsafe-inline'; script-src 'self'");
  // The second value is the largest uint64_t, so it would print wrongly if it were treated as
  // signed.
  const uint64_t nonces[] = {7, 18446744073709551615u};
  const HashSource style[] = {{HashKind::kStyle, true, "'sha256-a'"},
                              {HashKind::kStyle, true, "'sha256-b'"}};
  const HashSource script[] = {{HashKind::kScript, false, "'sha256-s'"},
                               {HashKind::kScript, true, "'sha256-h'"}};
  // style-src lacks 'self' and gains it, script-src already has it and gets no second one, and the
  // empty frame-src extension leaves no trace in the header.
  const CspExtension extensions[] = {
      {"style-src", nonces, style}, {"script-src", {}, script}, {"frame-src", {}, {}}};

  EXPECT_EQ(policy.header_with(extensions),
            "style-src 'unsafe-inline' 'self' 'nonce-7' 'nonce-18446744073709551615' "
            "'unsafe-hashes' 'sha256-a' 'sha256-b'; "
            "script-src 'self' 'sha256-s' 'unsafe-hashes' 'sha256-h'");
  EXPECT_EQ(policy.header_with({}), "style-src 'unsafe-inline'; script-src 'self'");
}

// Once a policy states style-src, browsers stop falling back to default-src for styles, so the new
// directive needs its own 'self' beside the nonce. The script-src extension has nothing to add and
// creates no directive.
TEST(CspPolicyTest, AnExtensionAddsAMissingDirectiveAtTheEnd) {
  const CspPolicy policy = CspPolicy::parse("default-src 'self'");
  const uint64_t nonce[] = {1};
  const CspExtension extensions[] = {{"style-src", nonce, {}}, {"script-src", {}, {}}};
  EXPECT_EQ(policy.header_with(extensions), "default-src 'self'; style-src 'self' 'nonce-1'");
}

}  // namespace
}  // namespace tavix
