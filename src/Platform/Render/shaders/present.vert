// The scaled-down scene stretched over the window: a quad over it, one filtered tap a pixel. On
// llvmpipe this costs some 35 instructions a window pixel, what a fifth of the full-size scene's
// pixels would.
out vec2 vUV;
void main() {
    vec2 uv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUV = uv;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
