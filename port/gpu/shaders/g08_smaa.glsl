// SMAA's neighbourhood blending.
vec4 g08_blend_none(vec2 uv);
