import QtQuick

// Text panel of the natural-selection window: what the model does, in words
// a pupil can follow, and how to read the graph. No variables, no commands.
TextPanel {
    title: "La sélection naturelle"
    paragraphs: [
        "Un gène existe sous deux formes, les allèles\u00a01 et\u00a02 (par exemple A et a). "
        + "Chaque individu en porte deux : son génotype est A//\u2060A, A//\u2060a ou a//\u2060a.",
        "La valeur sélective d'un génotype dit combien de descendants il laisse : "
        + "1 pour une réussite normale, 0.8 pour 20\u00a0% de descendants en moins, 0 pour aucun. "
        + "La valeur sélective moyenne est celle de toute la population.",
        "Si p est la fréquence de l'allèle\u00a01 et q\u00a0=\u00a01\u00a0−\u00a0p celle de l'allèle\u00a02, les génotypes "
        + "sont dans les proportions p², 2pq et q² (Hardy-Weinberg). À chaque génération, "
        + "les génotypes les plus favorisés laissent plus de descendants : leurs allèles "
        + "deviennent plus fréquents et p change. Sans hasard : mêmes valeurs, même courbe.",
        "Facultatif\u00a0: les taux de mutation changent à chaque génération quelques gènes d'un "
        + "allèle en l'autre. La «\u00a0Courbe théorique\u00a0» du menu Affichage montre la fréquence "
        + "d'équilibre, quand la population en atteint une."
    ]
}
