"""The build list, build.json in an assets folder: the scenes of the game, the first one starts it.

The level and campaign generators write it through here, so the list keeps one spelling."""
import json
import os


def write_list(folder, scenes, header):
    """A build list of exactly these scenes under the generator's header line (a preview's assets)."""
    with open(os.path.join(folder, "build.json"), "w", encoding="utf-8") as f:
        f.write(header)
        json.dump({"scenes": list(scenes)}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def add_scene(folder, name):
    """Puts the scene at the end of the folder's build list unless it is listed already; the list's
    comment lines and its one-line layout stay."""
    path = os.path.join(folder, "build.json")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    head = "".join(line + "\n" for line in lines if line.strip().startswith("//"))
    body = json.loads("\n".join(line for line in lines if not line.strip().startswith("//")))
    if name in body["scenes"]:
        return
    body["scenes"].append(name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + json.dumps(body, ensure_ascii=False).replace('{"scenes": ', '{ "scenes": ').rstrip("}") + " }\n")
