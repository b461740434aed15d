package corpus;

// Ünïcödé in a comment: ¡olé!
public class Unicode {
  String greeting = "héllo wörld";
  int größe = 3;

  int größe() {
    return größe;
  }
}
