#!/usr/bin/env bats
# The sample font that the project ships is the one its generator makes.

load helpers

@test "the shipped sample font is what make-sample-font writes" {
    "$MAKE_SAMPLE_FONT" made.font
    same_bytes "$SAMPLE" made.font
    [ "$(stat -c %s made.font)" = 4096 ]
}

@test "every glyph of the sample font differs from every other" {
    [ "$(od -An -v -tx1 -w16 "$SAMPLE" | sort -u | wc -l)" = 256 ]
}
