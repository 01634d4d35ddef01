// The post pass until edge marking, fog and resolve are built: sample 0's
// colour, 6-bit channels and 5-bit alpha.
out uvec4 oPic;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
#if G_K == 1
  uint c = texelFetch(uSamp, ivec3(p, 0), 0).b;
  oPic = uvec4(c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu, c >> 24);
#else
  uint c = texelFetch(uSamp, ivec3(p, 0), 0).g;
  oPic = uvec4(c & 63u, (c >> 6) & 63u, (c >> 12) & 63u, (c >> 18) & 31u);
#endif
}
