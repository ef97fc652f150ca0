#ifndef MODALCHECK_SPARETHREADS_H
#define MODALCHECK_SPARETHREADS_H

#include <atomic>

// Threads that the reading of a long line may start for a while, on processors the reader's
// own threads leave idle then: the first to ask takes all there are, and gives them back when
// it is done, so that lines read at once never start more than that in all.
class SpareThreads {
  public:
    explicit SpareThreads(unsigned nbThreads) : nbFree(nbThreads) {}

    // Takes every thread spare now, for as long as it lives.
    class Lease {
      public:
        explicit Lease(SpareThreads& owner) : owner(owner), nbTaken(owner.nbFree.exchange(0)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { owner.nbFree += nbTaken; }
        unsigned size() const { return nbTaken; }

      private:
        SpareThreads& owner;
        unsigned nbTaken;
    };

  private:
    std::atomic<unsigned> nbFree;
};

#endif
