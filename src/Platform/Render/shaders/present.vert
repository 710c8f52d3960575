// The scene's picture over the window: two triangles of one quad, one tap a pixel. The texture
// coordinate stays perspective-interpolated (w is 1 anyway): llvmpipe's fast path for textured
// rectangles takes no other kind.
out vec2 vUV;
const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(1, 1), vec2(0, 1), vec2(1, 0));
void main() {
    vec2 uv = kCorners[gl_VertexID];
    vUV = uv;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
