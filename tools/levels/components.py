"""Component records as the scene files spell them.

Every engine component the levels use is written here, once, so a change of a data name is a
change of one function."""


def mat(color, emission=None, texture=None, texture_color=None, texture_scale=None,
        smooth=None, unlit=False):
    m = {"color": color}
    if emission:
        m["emissive"] = emission
    if texture:
        m["texture"] = texture.lower()
        if texture_color:
            m["textureColor"] = texture_color
        if texture_scale:
            m["textureScale"] = texture_scale
    if smooth is not None:
        m["smoothness"] = smooth
    if unlit:
        m["unlit"] = True
    return m


def mesh_renderer(shape, material, shadows=True):
    """shadows=False for whatever lies flat on the ground (floors, roads, decals, markers): the renderer
    casts exactly as the flag says, and a flat piece's shadow only darkens what it lies on."""
    c = {"type": "MeshRenderer", "mesh": shape.lower(), "material": material}
    if not shadows:
        c["castShadows"] = False
    return c


def skinned_renderer(material, parts):
    """parts: (bone path from the renderer's object, shape, material, scale, offset, rotation)."""
    materials, out = [], []
    for bone, shape, m, scale, offset, rot in parts:
        if m not in materials:
            materials.append(m)
        p = {"mesh": shape.lower(), "material": materials.index(m), "scale": scale, "offset": offset}
        if bone != ".":
            p = {"bone": bone, **p}
        if rot and any(rot):
            p["rotation"] = rot
        out.append(p)
    return {"type": "SkinnedMeshRenderer", "material": material, "materials": materials, "parts": out}


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def sphere_collider(radius, center=(0, 0, 0), trigger=False):
    c = {"type": "SphereCollider", "radius": radius, "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def capsule_collider(radius, height, center, trigger=False):
    c = {"type": "CapsuleCollider", "radius": radius, "height": height, "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def kinematic_body():
    return {"type": "Rigidbody", "isKinematic": True, "useGravity": False}


def character_controller(radius, height, center):
    return {"type": "CharacterController", "radius": radius, "height": height, "center": list(center),
            "stepOffset": 0.3, "slopeLimit": 45}


def nav_agent(speed, radius=0.35, height=1.8, stopping=0.2, accel=12, angular=540):
    return {"type": "NavMeshAgent", "speed": speed, "acceleration": accel, "angularSpeed": angular,
            "stoppingDistance": stopping, "radius": radius, "height": height, "baseOffset": 0}


def nav_static(walkable):
    return {"type": "NavMeshStatic", "area": "Walkable" if walkable else "NotWalkable"}


def nav_settings():
    return {"type": "NavMeshSettings", "agentRadius": 0.3, "agentHeight": 1.8, "maxClimb": 0.3, "maxSlope": 40,
            "cellSize": 0.15}


def animator():
    return {"type": "Animator"}


def binding(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


# ---- UI ----

def rect(anchor_min, anchor_max, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, sprite="Square", corner=None, raycast=None, filled=False, fill=1.0):
    c = {"type": "Image", "color": color, "sprite": sprite[0].lower() + sprite[1:]}
    if corner is not None:
        c["cornerRadius"] = corner
    if raycast is not None:
        c["raycastTarget"] = raycast
    if filled:
        c["imageType"] = "Filled"
        c["fillAmount"] = fill
    return c


def text(s, size=28, color="#ffffff", align="MiddleCenter", outline=True):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if outline:
        c["outline"] = True
    return c


def button(bindings):
    return {"type": "Button", "onClick": bindings}


def slider(fill_path, value=1.0):
    return {"type": "Slider", "fillRect": fill_path, "minValue": 0, "maxValue": 1, "value": value}


def language_label():
    return {"type": "Language", "AllMatch": True}


def canvas(order=0):
    return {"type": "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720],
            "matchWidthOrHeight": 0.5, "screenMatchMode": "Expand"}
