// Lighting and fog are worked out per vertex (the meshes are small and the look is flat and
// friendly), so a pixel costs one filtered shadow tap and a multiply-add: cheap enough for software GL
// and for phones. Materials with a procedural texture use the PATTERNED variant, which keeps the
// surface colour apart so the pattern can change it per pixel. The EVEN_LIGHT variant, for what takes
// no shadows, skips the tap; with VERTEX_SHADOW (small shapes) the tap is made here, per vertex.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform float uSmooth;
uniform int uUnlit;
#ifdef PATTERNED
flat out vec3 vBase;
#ifdef EVEN_LIGHT
out vec2 vUV;
out vec3 vMul;  // times the surface colour
out vec3 vAdd;
#else
out vec4 vUV;       // xy: uv; z, w: the sunlight on the surface colour and the highlight (shadowed)
out vec3 vAmbient;  // times the surface colour, not shadowed
out vec3 vConstant; // glow and fog
#endif
#elif defined(EVEN_LIGHT)
out vec3 vColor;
#else
out vec3 vUnshadowed;
out vec3 vShadowed;
#endif
#ifdef VERTEX_SHADOW
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#ifndef EVEN_LIGHT
out vec3 vShadow;  // shadow map position (z 0 when the surface takes no shadows)
#endif
flat out float vAlpha;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    mat3 m3 = mat3(model);
    // Inverse-transpose of rotation × scale, without an inverse per vertex.
    vec3 inv = vec3(1.0 / dot(m3[0], m3[0]), 1.0 / dot(m3[1], m3[1]), 1.0 / dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal * inv));
    vec3 toEye = uCameraPos - world.xyz;
    float dist = length(toEye);
    vec3 ambient = vec3(1.0);
    float direct = 0.0, specular = 0.0;  // times the light's colour
    if (uUnlit == 0) {
        vec3 l = -uLightDir;
        vec3 v = toEye / max(dist, 0.0001);
        float ndl = max(dot(n, l), 0.0);
        // A soft rim keeps characters readable against the ground.
        float edge = 1.0 - max(dot(n, v), 0.0);
        float rim = edge * edge * edge * 0.18;
        ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) * (1.0 + rim);
        direct = ndl;
        if (uSmooth > 0.0) {
            // Schlick's stand-in for pow(x, e): the same highlight for a division instead of a log
            // and an exp per vertex, which the software rasteriser feels.
            float e = 8.0 + uSmooth * 56.0;
            float x = max(dot(n, normalize(l + v)), 0.0);
            specular = x / (e - e * x + x) * uSmooth * ndl;
        }
    }
    float fog = uFog.z > 0.5 ? clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    float keep = 1.0 - fog;
#ifdef VERTEX_SHADOW
    // Small shapes: the same tap, once per vertex, darkening only the sunlit part.
    vec4 sp = uShadowMatrix * world;
    float lit = iEmission.a > 0.5 ? 1.0 - uShadowStrength * (1.0 - textureLod(uShadowMap, sp.xyz / sp.w, 0.0)) : 1.0;
#else
    const float lit = 1.0;
#endif
#ifdef PATTERNED
    vBase = iColor.rgb;
#ifdef EVEN_LIGHT
    vUV = aUV;
    vMul = (ambient + uLightColor * (direct * lit)) * keep;
    vAdd = (iEmission.rgb + uLightColor * (specular * lit)) * keep + uFogColor * fog;
#else
    vUV = vec4(aUV, direct * keep, specular * keep);
    vAmbient = ambient * keep;
    vConstant = iEmission.rgb * keep + uFogColor * fog;
#endif
#else
    vec3 unshadowed = (iColor.rgb * ambient + iEmission.rgb) * keep + uFogColor * fog;
    vec3 shadowed = uLightColor * ((iColor.rgb * direct + specular) * keep);
#ifdef EVEN_LIGHT
    vColor = unshadowed + shadowed * lit;
#else
    vUnshadowed = unshadowed;
    vShadowed = shadowed;
#endif
#endif
#ifndef EVEN_LIGHT
    vec4 sp = uShadowMatrix * world;
    vShadow = vec3(sp.xy / sp.w, iEmission.a > 0.5 ? sp.z / sp.w : 0.0);
#endif
    vAlpha = iColor.a;
    gl_Position = uViewProj * world;
}
