#include "core/csp_policy.h"

#include <gtest/gtest.h>

#include "core/config.h"

namespace tavix {
namespace {

TEST(CspPolicyTest, ProductPolicyRoundTrips) {
  const std::string text = make_config().security.content_security_policy;
  const CspPolicy policy = CspPolicy::parse(text);
  EXPECT_EQ(policy.to_header(), text);
  for (const char* d : {"default-src", "img-src", "style-src", "font-src", "script-src",
                        "connect-src", "frame-src"}) {
    EXPECT_NE(policy.sources(d), nullptr) << d;
  }
}

TEST(CspPolicyTest, ParsingTrimsSplitsAndReplacesDuplicates) {
  const CspPolicy policy =
      CspPolicy::parse(" img-src a b ;\u3000script-src x\u00A0; img-src c;frame-src");
  EXPECT_EQ(policy.to_header(), "img-src c; script-src x; frame-src ");
}

TEST(CspPolicyTest, ExtendAddsSelfNoncesThenHashesWithUnsafeHashesBeforeAttributes) {
  CspPolicy policy = CspPolicy::parse("style-src 'unsafe-inline'; script-src 'self'");
  const uint64_t nonces[] = {7, 18446744073709551615u};
  const HashSource hashes[] = {{HashKind::kStyle, true, "'sha256-a'"},
                               {HashKind::kStyle, true, "'sha256-b'"}};
  policy.extend("style-src", nonces, hashes);
  const HashSource script[] = {{HashKind::kScript, false, "'sha256-s'"},
                               {HashKind::kScript, true, "'sha256-h'"}};
  policy.extend("script-src", {}, script);
  policy.extend("frame-src", {}, {});

  EXPECT_EQ(policy.to_header(),
            "style-src 'unsafe-inline' 'self' 'nonce-7' 'nonce-18446744073709551615' "
            "'unsafe-hashes' 'sha256-a' 'sha256-b'; "
            "script-src 'self' 'sha256-s' 'unsafe-hashes' 'sha256-h'");
}

TEST(CspPolicyTest, ExtendCreatesAMissingDirective) {
  CspPolicy policy = CspPolicy::parse("default-src 'self'");
  const uint64_t nonce[] = {1};
  policy.extend("style-src", nonce, {});
  EXPECT_EQ(policy.to_header(), "default-src 'self'; style-src 'self' 'nonce-1'");
}

}  // namespace
}  // namespace tavix
