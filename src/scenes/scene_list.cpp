// Scenes register themselves from their own files in this folder (see SceneRegistrar).
