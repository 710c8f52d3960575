// Each value a pixel interpolates costs the software rasteriser work per pixel, so what does not
// vary over a surface is flat and what the light makes of it comes summed where nothing is left
// to shade per pixel.
#ifdef PATTERNED
flat in vec3 vBase;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;
#ifdef EVEN_LIGHT
in vec2 vUV;
in vec3 vMul;  // times the surface colour: sky, ground and sun
in vec3 vAdd;  // highlight, glow and fog
#else
in vec4 vUV;  // xy: uv; z, w: the sunlight on the surface colour and the highlight (shadowed)
in vec3 vAmbient;
in vec3 vConstant;
uniform vec3 uLightColor;
#endif
#elif defined(EVEN_LIGHT)
in vec3 vColor;
#else
in vec3 vUnshadowed;
in vec3 vShadowed;
#endif
flat in float vAlpha;
#ifndef EVEN_LIGHT
in vec3 vShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
#endif
layout(location = 0) out vec4 fragColor;

#ifdef PATTERNED
// A sine-free hash: the software rasteriser's sine is a long polynomial per pixel.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

vec3 pattern(vec3 base) {
    vec2 g = vUV.xy * uPatternScale;
    if (uPattern == 1) return mix(base, uPatternColor.rgb, step(0.5, fract(g.x)));
    if (uPattern == 2) {
        vec2 c = floor(g);
        return mix(base, uPatternColor.rgb, mod(c.x + c.y, 2.0));
    }
    vec2 f = fract(g);
    float w = step(0.22, f.x) * step(f.x, 0.78) * step(0.28, f.y) * step(f.y, 0.82);
    float lit = step(0.6, hash(floor(g)));
    vec3 glass = mix(uPatternColor.rgb, vec3(1.0, 0.92, 0.65), lit * 0.7);
    return mix(base, glass, w);
}
#endif

void main() {
#ifndef EVEN_LIGHT
    // One tap: the comparison sampler filters the four texels around it.
    // No test per pixel: the map's outermost texels are never drawn, so beyond it the clamped lookup
    // reads open sky, and surfaces that take no shadows compare at depth 0, nearer than anything.
    float lit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow.xyz));
#endif
#if defined(PATTERNED) && defined(EVEN_LIGHT)
    vec3 color = pattern(vBase) * vMul + vAdd;
#elif defined(PATTERNED)
    vec3 base = pattern(vBase);
    vec3 color = base * vAmbient + uLightColor * (lit * (base * vUV.z + vUV.w)) + vConstant;
#elif defined(EVEN_LIGHT)
    vec3 color = vColor;
#else
    vec3 color = vUnshadowed + vShadowed * lit;
#endif
    fragColor = vec4(color, vAlpha);
}
